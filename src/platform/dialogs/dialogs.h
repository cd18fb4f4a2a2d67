#pragma once
// Modal dialogs of the system's own look, for a program that sets the game up before it runs: buttons,
// drop-down lists, sliders, check boxes, labels and a picture laid out on a grid, with message boxes, the
// wait cursor, starting a program and opening a web address. Controls carry the numbers their callers give
// them; every change of a control is reported by that number.

#include "platform/keys.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Dialogs
{

/// False when no display can be opened.
bool Start(int& argc, char**& argv);

/// With it, each dialog prints one line per numbered control once it is shown: "control N X Y W H" in
/// screen pixels, followed by "greyed" when it is, then "shown TITLE"; a list of rows adds one line per
/// row ("row N I X Y W H"), and a message box prints "message: TEXT".
void SetVerbose(bool verbose);

struct sCell
{
    int mColumn = 0;
    int mRow = 0;
    int mWidth = 1;
    int mHeight = 1;
    int mIn = 0; ///< The page (of a book) that holds the control; 0 for the dialog itself
};

constexpr int kOk = 1;
constexpr int kCancel = 2;

class cDialog
{
public:
    /// A modal dialog over parent (none for the first).
    cDialog(const char* title, cDialog* parent);
    ~cDialog();
    cDialog(const cDialog&) = delete;
    cDialog& operator=(const cDialog&) = delete;

    void AddButton(int id, const char* caption, sCell cell);
    void AddLabel(int id, const char* caption, sCell cell);
    void AddList(int id, sCell cell);
    void AddCheck(int id, const char* caption, sCell cell);
    /// The value is drawn beside the slider by the caller's label.
    void AddSlider(int id, int low, int high, sCell cell);
    /// An image file scaled to width x height pixels; a missing file leaves the place blank.
    void AddPicture(const char* path, int width, int height, sCell cell);
    /// A list of text rows, one of which may be chosen.
    void AddRows(int id, sCell cell);
    void SetRows(int id, const std::vector<std::string>& rows);
    /// A book of tabbed pages; each page is a grid of its own, which sCell::mIn names.
    void AddBook(int id, sCell cell);
    void AddBookPage(int book, int page, const char* caption);

    void SetCaption(int id, const char* caption);
    void SetEnabled(int id, bool enabled);
    void SetVisible(int id, bool visible);
    void ClearList(int id);
    void AppendToList(int id, const char* text);
    void SetSelection(int id, int index); ///< -1 selects nothing
    int GetSelection(int id) const;
    void SetChecked(int id, bool checked);
    bool IsChecked(int id) const;
    void SetValue(int id, int value);
    int GetValue(int id) const;

    /// Called with the control's number when a button is pressed, a list's choice, a box or a slider
    /// changes through the user. Changes made through the setters above are not reported.
    void OnChange(std::function<void(int id)> handler);
    /// Called for every key pressed while the dialog has the focus; true takes the key.
    void OnKey(std::function<bool(Platform::eKey key)> handler);
    /// Called every period milliseconds while the dialog runs.
    void AddTimer(int periodMs, std::function<void()> tick);

    /// Enter presses this button; Escape and the close box end the dialog with kCancel.
    void SetDefaultButton(int id);
    void SetIcon(const char* path);
    void SetWaitCursor(bool wait);

    /// Shows the dialog and returns the code that End was given.
    int Run();
    void End(int code);

    struct sImpl;

private:
    friend bool ShowMessage(cDialog* parent, const char* caption, const char* text, bool withCancel);
    std::unique_ptr<sImpl> mImpl;
};

/// A message box with OK (and Cancel); true for OK.
bool ShowMessage(cDialog* parent, const char* caption, const char* text, bool withCancel = false);

/// The bits per pixel of the default screen.
int ScreenDepth();

/// Starts the program at path (a full path, no shell) with the arguments; false when it could not start.
bool StartProgram(const std::string& path, const std::vector<std::string>& arguments);

/// Opens a web address in the user's browser.
bool OpenAddress(const char* address);

} // namespace Dialogs
