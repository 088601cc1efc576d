#include "texture/gui/ImageEntryDelegate.h"
#include "texture/gui/TextureChoiceList.h"
#include "texture/gui/TextureChoiceDelegate.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>
#include <QSpinBox>
#include <QStringListModel>

namespace {
// Set on the drop list while a key typed on it is being handled.
const char* const TypingProperty = "typingSearch";
} // namespace

ImageEntryDelegate::ImageEntryDelegate(const QList<ImageDescription::TextureChoice>& choices, QObject* parent)
    : QStyledItemDelegate(parent), m_textures(new QStringListModel(this)) {
    QStringList texts;
    texts.reserve(choices.size());
    m_keys.reserve(choices.size());
    for (const auto& choice : choices) {
        texts.append(choice.text);
        m_keys.append(choice.index);
    }
    m_textures->setStringList(texts);
}

void ImageEntryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == TextureColumn)
        option->text = QString::asprintf("%04X", index.data(Qt::EditRole).toInt());
}

QWidget* ImageEntryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    if (index.column() != TextureColumn) {
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, 0xFFFF);
        spin->setFrame(false);
        return spin;
    }
    auto* combo = new QComboBox(parent);
    // Every row's editor shows the same list; equal line heights and no
    // width measuring keep it instant with thousands of textures.
    auto* list = new TextureChoiceList(combo);
    list->setUniformItemSizes(true);
    if (m_choiceDelegate)
        list->setItemDelegate(m_choiceDelegate);
    combo->setView(list);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setModel(m_textures);
    combo->setMaxVisibleItems(20);
    // The drop list is as wide as its longest entry, not as the narrow column.
    list->setMinimumWidth(PopupWidth(combo->fontMetrics()));
    // A choice takes effect at once: the row shows the whole texture and its
    // preview. A choice made by typing on the closed list leaves it open, since
    // the next key goes on with the word; Return or a click elsewhere ends it.
    auto* self = const_cast<ImageEntryDelegate*>(this);
    connect(combo, &QComboBox::activated, self, [self, combo] {
        emit self->commitData(combo);
        if (!combo->property(TypingProperty).toBool())
            emit self->closeEditor(combo);
    });
    return combo;
}

void ImageEntryDelegate::setThumbnails(std::function<QImage(int texture)> picture) {
    delete m_choiceDelegate;
    m_choiceDelegate = new TextureChoiceDelegate(
        [this, picture = std::move(picture)](int row) { return picture(m_keys.value(row, -1)); }, this);
}

int ImageEntryDelegate::PopupWidth(const QFontMetrics& metrics) const {
    if (m_popupWidth > 0)
        return m_popupWidth;
    // Entries share one layout ("%04X type(WxH)"): the longest text is the widest.
    QString longest;
    for (const QString& text : m_textures->stringList())
        if (text.size() > longest.size())
            longest = text;
    m_popupWidth = metrics.horizontalAdvance(longest) + 48 + (m_choiceDelegate ? 48 : 0);
    return m_popupWidth;
}

void ImageEntryDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const int value = index.data(Qt::EditRole).toInt();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(ChoiceOf(value));
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(value);
}

void ImageEntryDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int choice = combo->currentIndex();
        if (choice >= 0 && choice < m_keys.size())
            model->setData(index, m_keys[choice], Qt::EditRole);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
    }
}

bool ImageEntryDelegate::eventFilter(QObject* editor, QEvent* event) {
    auto* combo = qobject_cast<QComboBox*>(editor);
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    if (!combo || !key || key->text().isEmpty() || !key->text().at(0).isPrint() ||
        combo->property(TypingProperty).toBool())
        return QStyledItemDelegate::eventFilter(editor, event);
    // The delegate filters before the list sees the key, so the key is
    // delivered from here, while the mark stands (and passes this filter).
    combo->setProperty(TypingProperty, true);
    QCoreApplication::sendEvent(combo, event);
    combo->setProperty(TypingProperty, false);
    return true;
}
