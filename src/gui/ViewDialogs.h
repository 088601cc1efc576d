#pragma once
#include <QString>

class ViewHost;

// The message boxes and file selectors the text, colour and raw data views
// open over the main window.
class ViewDialogs {
  public:
    static void Message(ViewHost& host, const QString& text);
    // OK / Cancel; true for OK.
    static bool AskOkCancel(ViewHost& host, const QString& text);
    // The text file selector ("Text file" *.txt, "PO file" *.po *.pot, "All
    // files"), preset with
    // "TEXT.txt" in the folder it was last used in; empty when cancelled.
    static QString ChooseTextFile(ViewHost& host, const QString& title, bool save);
    // The BMP file selector ("BMP Image file" *.bmp) as a save dialog, preset
    // with `fileName` in the picture folder of the run; empty when cancelled.
    static QString ChooseBmpFile(ViewHost& host, const QString& title, const QString& fileName);
    // The picture file selector ("Image files": every format the editor reads)
    // as an open dialog, preset with `fileName`; empty when cancelled.
    static QString ChoosePictureFile(ViewHost& host, const QString& title, const QString& fileName);
    // A folder, starting in the picture folder of the run; empty when cancelled.
    static QString ChooseFolder(ViewHost& host, const QString& title);
};
