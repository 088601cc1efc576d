#pragma once
#include <QColor>
#include <QImage>
#include <QObject>

class QLabel;

// Makes a fixed preview pane zoomable without changing the pane: Ctrl+wheel
// or a double click on it opens a zoom window (a ZoomPictureView) on the
// full-size picture behind the pane, which follows the pane's later pictures
// while it stays open.
class PreviewMagnifier : public QObject {
    Q_OBJECT
public:
    // Remembers `picture` as what `pane` shows (fitted) and lets the user zoom it.
    static void Attach(QLabel* pane, const QImage& picture, const QColor& background);
    // The zoom window of `pane`, null while none is open.
    static class ZoomPictureView* WindowOf(const QLabel* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static void Open(QLabel* pane, bool zoomIn);
};
