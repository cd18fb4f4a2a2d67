#include "platform/dialogs/dialogs.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Dialogs
{

namespace
{

bool gVerbose = false;

enum class eKind : uint8_t
{
    Button,
    Label,
    List,
    Check,
    Slider,
    Rows,
    Book,
};

struct sControl
{
    eKind mKind;
    GtkWidget* mWidget;
};

} // namespace

struct cDialog::sImpl
{
    GtkWidget* mWindow = nullptr;
    GtkWidget* mGrid = nullptr;
    std::map<int, sControl> mControls;
    std::map<int, GtkWidget*> mPages;
    std::function<void(int)> mOnChange;
    std::function<bool(Platform::eKey)> mOnKey;
    std::vector<guint> mTimers;
    std::vector<std::unique_ptr<std::function<void()>>> mTicks;
    GMainLoop* mLoop = nullptr;
    int mResult = kCancel;
    int mDefault = 0;
    int mQuiet = 0; ///< Above 0 while the code itself changes controls

    void Report(int id)
    {
        if (mQuiet == 0 && mOnChange)
            mOnChange(id);
    }
};

namespace
{

struct sSignal
{
    cDialog::sImpl* mImpl;
    int mId;
};

void Changed(GtkWidget*, gpointer data)
{
    const sSignal* signal = static_cast<const sSignal*>(data);
    signal->mImpl->Report(signal->mId);
}

void RowChanged(GtkListBox*, GtkListBoxRow*, gpointer data)
{
    const sSignal* signal = static_cast<const sSignal*>(data);
    signal->mImpl->Report(signal->mId);
}

void FreeSignal(gpointer data, GClosure*)
{
    delete static_cast<sSignal*>(data);
}

void Connect(GtkWidget* widget, const char* name, cDialog::sImpl* impl, int id)
{
    // A list box's row signal carries the row before the data.
    const GCallback callback = GTK_IS_LIST_BOX(widget) ? G_CALLBACK(RowChanged) : G_CALLBACK(Changed);
    g_signal_connect_data(widget, name, callback, new sSignal{impl, id}, FreeSignal, GConnectFlags(0));
}

struct sKeyName
{
    guint mKeyval;
    Platform::eKey mKey;
};

using Platform::eKey;
constexpr sKeyName kKeys[] = {
    {GDK_KEY_Escape, eKey::Escape},
    {GDK_KEY_Tab, eKey::Tab},
    {GDK_KEY_ISO_Left_Tab, eKey::Tab},
    {GDK_KEY_Caps_Lock, eKey::CapsLock},
    {GDK_KEY_space, eKey::Space},
    {GDK_KEY_Return, eKey::Enter},
    {GDK_KEY_BackSpace, eKey::Backspace},
    {GDK_KEY_Insert, eKey::Insert},
    {GDK_KEY_Delete, eKey::Delete},
    {GDK_KEY_Home, eKey::Home},
    {GDK_KEY_End, eKey::End},
    {GDK_KEY_Page_Up, eKey::PageUp},
    {GDK_KEY_Page_Down, eKey::PageDown},
    {GDK_KEY_Up, eKey::Up},
    {GDK_KEY_Down, eKey::Down},
    {GDK_KEY_Left, eKey::Left},
    {GDK_KEY_Right, eKey::Right},
    {GDK_KEY_Shift_L, eKey::LeftShift},
    {GDK_KEY_Shift_R, eKey::RightShift},
    {GDK_KEY_Control_L, eKey::LeftControl},
    {GDK_KEY_Control_R, eKey::RightControl},
    {GDK_KEY_Alt_L, eKey::LeftAlt},
    {GDK_KEY_Alt_R, eKey::RightAlt},
    {GDK_KEY_Super_L, eKey::LeftSystem},
    {GDK_KEY_Super_R, eKey::RightSystem},
    {GDK_KEY_minus, eKey::Minus},
    {GDK_KEY_equal, eKey::Equals},
    {GDK_KEY_bracketleft, eKey::LeftBracket},
    {GDK_KEY_bracketright, eKey::RightBracket},
    {GDK_KEY_semicolon, eKey::Semicolon},
    {GDK_KEY_apostrophe, eKey::Apostrophe},
    {GDK_KEY_grave, eKey::Grave},
    {GDK_KEY_comma, eKey::Comma},
    {GDK_KEY_period, eKey::Period},
    {GDK_KEY_slash, eKey::Slash},
    {GDK_KEY_backslash, eKey::Backslash},
    {GDK_KEY_KP_Enter, eKey::PadEnter},
    {GDK_KEY_KP_Add, eKey::PadPlus},
    {GDK_KEY_KP_Subtract, eKey::PadMinus},
    {GDK_KEY_KP_Multiply, eKey::PadMultiply},
    {GDK_KEY_KP_Divide, eKey::PadDivide},
    {GDK_KEY_KP_Decimal, eKey::PadDecimal},
    {GDK_KEY_KP_Delete, eKey::Delete},
};

eKey KeyOf(guint keyval)
{
    const guint lower = gdk_keyval_to_lower(keyval);
    if (lower >= GDK_KEY_a && lower <= GDK_KEY_z)
        return Platform::LetterKey(char('A' + (lower - GDK_KEY_a)));
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return Platform::DigitKey(int(keyval - GDK_KEY_0));
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return Platform::FunctionKey(int(keyval - GDK_KEY_F1) + 1);
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return eKey(uint8_t(eKey::Pad0) + uint8_t(keyval - GDK_KEY_KP_0));
    for (const sKeyName& k : kKeys)
        if (k.mKeyval == keyval)
            return k.mKey;
    return eKey::None;
}

gboolean KeyPressed(GtkWidget*, GdkEventKey* event, gpointer data)
{
    cDialog::sImpl* impl = static_cast<cDialog::sImpl*>(data);
    const eKey key = KeyOf(event->keyval);
    if (impl->mOnKey && key != eKey::None && impl->mOnKey(key))
        return TRUE;
    if (event->keyval == GDK_KEY_Escape)
    {
        impl->mResult = kCancel;
        g_main_loop_quit(impl->mLoop);
        return TRUE;
    }
    if ((event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) && impl->mDefault != 0)
    {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(impl->mWindow));
        // A focused button takes Enter itself; elsewhere it presses the default button.
        if (!focus || !GTK_IS_BUTTON(focus))
        {
            impl->Report(impl->mDefault);
            return TRUE;
        }
    }
    return FALSE;
}

gboolean DeleteEvent(GtkWidget*, GdkEvent*, gpointer data)
{
    cDialog::sImpl* impl = static_cast<cDialog::sImpl*>(data);
    impl->mResult = kCancel;
    if (impl->mLoop)
        g_main_loop_quit(impl->mLoop);
    return TRUE;
}

void PrintControls(cDialog::sImpl* impl)
{
    if (!gVerbose)
        return;
    GdkWindow* window = gtk_widget_get_window(impl->mWindow);
    int originX = 0;
    int originY = 0;
    if (window)
        gdk_window_get_origin(window, &originX, &originY);
    for (const auto& [id, control] : impl->mControls)
    {
        if (!gtk_widget_get_mapped(control.mWidget))
            continue;
        int x = 0;
        int y = 0;
        gtk_widget_translate_coordinates(control.mWidget, impl->mWindow, 0, 0, &x, &y);
        GtkAllocation box;
        gtk_widget_get_allocation(control.mWidget, &box);
        std::fprintf(stderr, "control %d %d %d %d %d%s\n", id, originX + x, originY + y, box.width, box.height,
                     gtk_widget_is_sensitive(control.mWidget) ? "" : " greyed");
        if (control.mKind != eKind::Rows)
            continue;
        for (int i = 0;; ++i)
        {
            GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(control.mWidget), i);
            if (!row)
                break;
            gtk_widget_translate_coordinates(GTK_WIDGET(row), impl->mWindow, 0, 0, &x, &y);
            gtk_widget_get_allocation(GTK_WIDGET(row), &box);
            std::fprintf(stderr, "row %d %d %d %d %d %d\n", id, i, originX + x, originY + y, box.width, box.height);
        }
    }
    std::fprintf(stderr, "shown %s\n", gtk_window_get_title(GTK_WINDOW(impl->mWindow)));
    std::fflush(stderr);
}

gboolean PrintLater(gpointer data)
{
    PrintControls(static_cast<cDialog::sImpl*>(data));
    return G_SOURCE_REMOVE;
}

gboolean Tick(gpointer data)
{
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_CONTINUE;
}

} // namespace

bool Start(int& argc, char**& argv)
{
    return gtk_init_check(&argc, &argv);
}

void SetVerbose(bool verbose)
{
    gVerbose = verbose;
}

cDialog::cDialog(const char* title, cDialog* parent) : mImpl(std::make_unique<sImpl>())
{
    mImpl->mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(mImpl->mWindow), title);
    gtk_window_set_resizable(GTK_WINDOW(mImpl->mWindow), FALSE);
    gtk_window_set_position(GTK_WINDOW(mImpl->mWindow), GTK_WIN_POS_CENTER);
    if (parent)
    {
        gtk_window_set_transient_for(GTK_WINDOW(mImpl->mWindow), GTK_WINDOW(parent->mImpl->mWindow));
        gtk_window_set_modal(GTK_WINDOW(mImpl->mWindow), TRUE);
        gtk_window_set_position(GTK_WINDOW(mImpl->mWindow), GTK_WIN_POS_CENTER_ON_PARENT);
    }
    mImpl->mGrid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(mImpl->mGrid), 4);
    gtk_grid_set_column_spacing(GTK_GRID(mImpl->mGrid), 4);
    gtk_container_add(GTK_CONTAINER(mImpl->mWindow), mImpl->mGrid);
    g_signal_connect(mImpl->mWindow, "key-press-event", G_CALLBACK(KeyPressed), mImpl.get());
    g_signal_connect(mImpl->mWindow, "delete-event", G_CALLBACK(DeleteEvent), mImpl.get());
}

cDialog::~cDialog()
{
    for (guint timer : mImpl->mTimers)
        g_source_remove(timer);
    gtk_widget_destroy(mImpl->mWindow);
}

namespace
{

void Place(cDialog::sImpl* impl, int id, eKind kind, GtkWidget* widget, sCell cell)
{
    GtkWidget* grid = impl->mGrid;
    if (cell.mIn != 0 && impl->mPages.count(cell.mIn))
        grid = impl->mPages[cell.mIn];
    gtk_grid_attach(GTK_GRID(grid), widget, cell.mColumn, cell.mRow, cell.mWidth, cell.mHeight);
    if (id != 0)
        impl->mControls[id] = {kind, widget};
}

GtkWidget* Widget(const cDialog::sImpl* impl, int id)
{
    const auto found = impl->mControls.find(id);
    return found == impl->mControls.end() ? nullptr : found->second.mWidget;
}

} // namespace

void cDialog::AddButton(int id, const char* caption, sCell cell)
{
    GtkWidget* button = gtk_button_new_with_label(caption);
    Connect(button, "clicked", mImpl.get(), id);
    Place(mImpl.get(), id, eKind::Button, button, cell);
}

void cDialog::AddLabel(int id, const char* caption, sCell cell)
{
    GtkWidget* label = gtk_label_new(caption);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
    Place(mImpl.get(), id, eKind::Label, label, cell);
}

void cDialog::AddList(int id, sCell cell)
{
    GtkWidget* list = gtk_combo_box_text_new();
    Connect(list, "changed", mImpl.get(), id);
    Place(mImpl.get(), id, eKind::List, list, cell);
}

void cDialog::AddCheck(int id, const char* caption, sCell cell)
{
    GtkWidget* check = gtk_check_button_new_with_label(caption);
    Connect(check, "toggled", mImpl.get(), id);
    Place(mImpl.get(), id, eKind::Check, check, cell);
}

void cDialog::AddSlider(int id, int low, int high, sCell cell)
{
    GtkWidget* slider = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, low, high, 1);
    gtk_scale_set_draw_value(GTK_SCALE(slider), FALSE);
    gtk_range_set_round_digits(GTK_RANGE(slider), 0);
    gtk_widget_set_size_request(slider, 200, -1);
    Connect(slider, "value-changed", mImpl.get(), id);
    Place(mImpl.get(), id, eKind::Slider, slider, cell);
}

void cDialog::AddPicture(const char* path, int width, int height, sCell cell)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_scale(path, width, height, FALSE, nullptr);
    GtkWidget* picture = pixbuf ? gtk_image_new_from_pixbuf(pixbuf) : gtk_image_new();
    if (pixbuf)
        g_object_unref(pixbuf);
    gtk_widget_set_size_request(picture, width, height);
    Place(mImpl.get(), 0, eKind::Label, picture, cell);
}

void cDialog::AddRows(int id, sCell cell)
{
    GtkWidget* rows = gtk_list_box_new();
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(rows), GTK_SELECTION_SINGLE);
    Connect(rows, "row-selected", mImpl.get(), id);
    GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scroll), 540);
    gtk_container_add(GTK_CONTAINER(scroll), rows);
    gtk_widget_set_hexpand(scroll, TRUE);
    Place(mImpl.get(), 0, eKind::Rows, scroll, cell);
    mImpl->mControls[id] = {eKind::Rows, rows};
}

void cDialog::SetRows(int id, const std::vector<std::string>& texts)
{
    GtkWidget* rows = Widget(mImpl.get(), id);
    if (!rows)
        return;
    ++mImpl->mQuiet;
    const int selected = GetSelection(id);
    GList* children = gtk_container_get_children(GTK_CONTAINER(rows));
    for (GList* child = children; child; child = child->next)
        gtk_widget_destroy(GTK_WIDGET(child->data));
    g_list_free(children);
    for (const std::string& text : texts)
    {
        GtkWidget* label = gtk_label_new(text.c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        gtk_list_box_insert(GTK_LIST_BOX(rows), label, -1);
    }
    gtk_widget_show_all(rows);
    SetSelection(id, selected);
    --mImpl->mQuiet;
}

void cDialog::AddBook(int id, sCell cell)
{
    GtkWidget* book = gtk_notebook_new();
    Place(mImpl.get(), id, eKind::Book, book, cell);
}

void cDialog::AddBookPage(int book, int page, const char* caption)
{
    GtkWidget* notebook = Widget(mImpl.get(), book);
    if (!notebook)
        return;
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 4);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 6);
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), grid, gtk_label_new(caption));
    mImpl->mPages[page] = grid;
}

void cDialog::SetCaption(int id, const char* caption)
{
    GtkWidget* widget = Widget(mImpl.get(), id);
    if (!widget)
        return;
    if (GTK_IS_LABEL(widget))
        gtk_label_set_text(GTK_LABEL(widget), caption);
    else if (GTK_IS_BUTTON(widget))
        gtk_button_set_label(GTK_BUTTON(widget), caption);
}

void cDialog::SetEnabled(int id, bool enabled)
{
    if (GtkWidget* widget = Widget(mImpl.get(), id))
        gtk_widget_set_sensitive(widget, enabled);
}

void cDialog::SetVisible(int id, bool visible)
{
    if (GtkWidget* widget = Widget(mImpl.get(), id))
    {
        gtk_widget_set_no_show_all(widget, !visible);
        gtk_widget_set_visible(widget, visible);
    }
}

void cDialog::ClearList(int id)
{
    if (GtkWidget* list = Widget(mImpl.get(), id))
    {
        ++mImpl->mQuiet;
        gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(list));
        --mImpl->mQuiet;
    }
}

void cDialog::AppendToList(int id, const char* text)
{
    if (GtkWidget* list = Widget(mImpl.get(), id))
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(list), text);
}

void cDialog::SetSelection(int id, int index)
{
    GtkWidget* widget = Widget(mImpl.get(), id);
    if (!widget)
        return;
    ++mImpl->mQuiet;
    if (GTK_IS_LIST_BOX(widget))
    {
        GtkListBoxRow* row = index >= 0 ? gtk_list_box_get_row_at_index(GTK_LIST_BOX(widget), index) : nullptr;
        gtk_list_box_select_row(GTK_LIST_BOX(widget), row);
    }
    else
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget), index);
    --mImpl->mQuiet;
}

int cDialog::GetSelection(int id) const
{
    GtkWidget* widget = Widget(mImpl.get(), id);
    if (!widget)
        return -1;
    if (GTK_IS_LIST_BOX(widget))
    {
        GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(widget));
        return row ? gtk_list_box_row_get_index(row) : -1;
    }
    return gtk_combo_box_get_active(GTK_COMBO_BOX(widget));
}

void cDialog::SetChecked(int id, bool checked)
{
    if (GtkWidget* check = Widget(mImpl.get(), id))
    {
        ++mImpl->mQuiet;
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), checked);
        --mImpl->mQuiet;
    }
}

bool cDialog::IsChecked(int id) const
{
    GtkWidget* check = Widget(mImpl.get(), id);
    return check && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check));
}

void cDialog::SetValue(int id, int value)
{
    if (GtkWidget* slider = Widget(mImpl.get(), id))
    {
        ++mImpl->mQuiet;
        gtk_range_set_value(GTK_RANGE(slider), value);
        --mImpl->mQuiet;
    }
}

int cDialog::GetValue(int id) const
{
    GtkWidget* slider = Widget(mImpl.get(), id);
    return slider ? int(gtk_range_get_value(GTK_RANGE(slider)) + 0.5) : 0;
}

void cDialog::OnChange(std::function<void(int id)> handler)
{
    mImpl->mOnChange = std::move(handler);
}

void cDialog::OnKey(std::function<bool(Platform::eKey key)> handler)
{
    mImpl->mOnKey = std::move(handler);
}

void cDialog::AddTimer(int periodMs, std::function<void()> tick)
{
    mImpl->mTicks.push_back(std::make_unique<std::function<void()>>(std::move(tick)));
    mImpl->mTimers.push_back(g_timeout_add(guint(periodMs), Tick, mImpl->mTicks.back().get()));
}

void cDialog::SetDefaultButton(int id)
{
    mImpl->mDefault = id;
}

void cDialog::SetIcon(const char* path)
{
    gtk_window_set_icon_from_file(GTK_WINDOW(mImpl->mWindow), path, nullptr);
}

void cDialog::SetWaitCursor(bool wait)
{
    GdkWindow* window = gtk_widget_get_window(mImpl->mWindow);
    if (!window)
        return;
    GdkCursor* cursor = wait ? gdk_cursor_new_from_name(gdk_window_get_display(window), "wait") : nullptr;
    gdk_window_set_cursor(window, cursor);
    if (cursor)
        g_object_unref(cursor);
    gdk_display_flush(gdk_window_get_display(window));
}

int cDialog::Run()
{
    gtk_container_set_border_width(GTK_CONTAINER(mImpl->mGrid), 8);
    gtk_widget_show_all(mImpl->mWindow);
    gtk_window_present(GTK_WINDOW(mImpl->mWindow));
    // Enter goes to the default button until the user moves the focus onto another control.
    if (mImpl->mDefault != 0)
        gtk_window_set_focus(GTK_WINDOW(mImpl->mWindow), nullptr);
    mImpl->mResult = kCancel;
    mImpl->mLoop = g_main_loop_new(nullptr, FALSE);
    // Once the window has its place on the screen.
    g_timeout_add(300, PrintLater, mImpl.get());
    g_main_loop_run(mImpl->mLoop);
    g_main_loop_unref(mImpl->mLoop);
    mImpl->mLoop = nullptr;
    gtk_widget_hide(mImpl->mWindow);
    return mImpl->mResult;
}

void cDialog::End(int code)
{
    mImpl->mResult = code;
    if (mImpl->mLoop)
        g_main_loop_quit(mImpl->mLoop);
}

bool ShowMessage(cDialog* parent, const char* caption, const char* text, bool withCancel)
{
    GtkWindow* owner = parent ? GTK_WINDOW(parent->mImpl->mWindow) : nullptr;
    GtkWidget* box = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                            withCancel ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), caption);
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK))
        gtk_widget_grab_focus(ok);
    if (gVerbose)
        std::fprintf(stderr, "message: %s\n", text);
    const int answer = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    return answer == GTK_RESPONSE_OK;
}

int ScreenDepth()
{
    GdkScreen* screen = gdk_screen_get_default();
    GdkVisual* visual = screen ? gdk_screen_get_system_visual(screen) : nullptr;
    return visual ? gdk_visual_get_depth(visual) : 0;
}

bool StartProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    return posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

bool OpenAddress(const char* address)
{
    return gtk_show_uri_on_window(nullptr, address, GDK_CURRENT_TIME, nullptr);
}

} // namespace Dialogs
