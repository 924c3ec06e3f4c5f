/*
 * Describes the demo's dialogs, menu, strings and shortcuts as C++ data and registers them with
 * the platform. The dialog templates are constants built once at program start, and the menu and
 * the toolbar strip are built anew at each registration. RegisterDemoResources has to run before a
 * window or dialog asks for one of these numbers. The control and command numbers come from
 * demo_ids.h, which the dialog and frame handlers use too, and this ties the templates to the
 * code.
 */
#include "demo_resources.h"

#include "demo_bitmap.h"
#include "demo_ids.h"

#include <platform/user/user.h>

namespace demo {

namespace {

constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Registration passes the address of this template and the two below, so they sit at namespace
// scope and outlive every dialog. The numbers centre the contents: the texts leave 10 on both
// sides of 160, and the button 65 on both sides of 50, each adding up to 180.
const DialogTemplate kAbout = [] {
    DialogTemplate d;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    d.cx = 180;
    d.cy = 70;
    d.caption = "About TAVRIN Demo";
    d.items = {
        {kStaticClass, "TAVRIN platform demo", -1, WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 10, 160, 10},
        {kStaticClass, "Windows, controls, menus and bars of our own.", -1, WS_CHILD | WS_VISIBLE | SS_CENTER, 10,
         24, 160, 10},
        {kButtonClass, "OK", IDOK, kTab | BS_DEFPUSHBUTTON, 65, 46, 50, 14},
    };
    return d;
}();

const DialogTemplate kModal = [] {
    DialogTemplate d;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    d.cx = 220;
    d.cy = 132;
    d.caption = "Modal Dialog";
    // The order of the items is also the tab order. WS_GROUP on Red opens the radio group and
    // WS_GROUP on the list box ends it, so Green and Blue belong to Red; DDX_Radio counts from
    // that first button. The list box has no sorting style, so its rows keep the order of kFruits,
    // which m_nFruit indexes. Items that no code addresses have the number -1.
    d.items = {
        {kStaticClass, "&Name:", -1, WS_CHILD | WS_VISIBLE | SS_LEFT, 8, 9, 30, 9},
        {kEditClass, "", kModalName, kTab | WS_BORDER | ES_AUTOHSCROLL, 40, 7, 110, 12},
        {kButtonClass, "&Bold", kModalCheck, kTab | BS_AUTOCHECKBOX, 8, 26, 60, 10},
        {kButtonClass, "Colour", -1, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 8, 40, 70, 48},
        {kButtonClass, "&Red", kModalRadioRed, kTab | WS_GROUP | BS_AUTORADIOBUTTON, 14, 51, 50, 10},
        {kButtonClass, "&Green", kModalRadioGreen, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 63, 50, 10},
        {kButtonClass, "B&lue", kModalRadioBlue, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 75, 50, 10},
        {kListBoxClass, "", kModalList, kTab | WS_GROUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 86, 26, 64, 62},
        {kComboBoxClass, "", kModalCombo, kTab | WS_VSCROLL | CBS_DROPDOWNLIST, 8, 96, 142, 60},
        {kButtonClass, "OK", IDOK, kTab | BS_DEFPUSHBUTTON, 162, 7, 50, 14},
        {kButtonClass, "Cancel", IDCANCEL, kTab, 162, 25, 50, 14},
        {kButtonClass, "&Ask...", kModalAsk, kTab, 162, 50, 50, 14},
    };
    return d;
}();

const DialogTemplate kModeless = [] {
    DialogTemplate d;
    // WS_VISIBLE is needed here because no DoModal call shows this dialog, and without DS_CENTER
    // it opens at the position given by x and y.
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    d.x = 20;
    d.y = 20;
    d.cx = 170;
    d.cy = 50;
    d.caption = "Modeless Dialog";
    // Add is the default button, so Enter adds the colour. Close sends IDCANCEL and so ends in
    // CModelessDlg::OnCancel.
    d.items = {
        {kEditClass, "", kModelessText, kTab | WS_BORDER | ES_AUTOHSCROLL, 8, 8, 100, 12},
        {kButtonClass, "&Add", kModelessAdd, kTab | BS_DEFPUSHBUTTON, 114, 7, 48, 14},
        {kButtonClass, "Close", IDCANCEL, kTab, 114, 27, 48, 14},
    };
    return d;
}();

// Each entry holds a text, a command, flags and its children; a top-level menu has command 0. The
// key after the tab character is only a label, and the shortcut works only if the accelerator
// table below has it too.
std::vector<MenuTemplateItem> MainMenu() {
    return {
        {"&File",
         0,
         0,
         {{"&Open...\tCtrl+O", ID_FILE_OPEN, 0, {}},
          {"Save &As...", ID_FILE_SAVE_AS, 0, {}},
          {"&Print...\tCtrl+P", ID_FILE_PRINT, 0, {}},
          {"", 0, MF_SEPARATOR, {}},
          {"Recent File", ID_FILE_MRU_FILE1, MF_GRAYED, {}},
          {"", 0, MF_SEPARATOR, {}},
          {"E&xit", ID_APP_EXIT, 0, {}}}},
        {"&View", 0, 0, {{"&Toolbar", ID_VIEW_TOOLBAR, 0, {}}, {"&Status Bar", ID_VIEW_STATUS_BAR, 0, {}}}},
        {"&Dialogs",
         0,
         0,
         {{"&Modal...\tCtrl+M", kCmdModal, 0, {}},
          {"Mode&less...", kCmdModeless, 0, {}},
          {"Message &Box...", kCmdMessage, 0, {}}}},
        {"&Help", 0, 0, {{"&About...", ID_APP_ABOUT, 0, {}}}},
    };
}

}  // namespace

void RegisterDemoResources() {
    RegisterStringResource(AFX_IDS_APP_TITLE, "TAVRIN Demo");
    RegisterStringResource(AFX_IDS_IDLEMESSAGE, "Ready");
    // The fields are separated by newlines and known by their position, so none may be dropped or
    // moved.
    RegisterStringResource(kIdMainFrame, "TAVRIN Demo\n\nNotes\nText Files (*.txt)\n.txt");
    // In this and the other command strings, the part before the newline is the status-bar prompt
    // and the part after it the short toolbar tip.
    RegisterStringResource(ID_FILE_OPEN, "Open a text file into the notes\nOpen");
    RegisterStringResource(ID_FILE_SAVE_AS, "Save the notes under a new name\nSave As");
    RegisterStringResource(ID_FILE_PRINT, "Print the colours as a chart\nPrint");
    RegisterStringResource(ID_APP_EXIT, "Quit the demo\nExit");
    RegisterStringResource(ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToolbar");
    RegisterStringResource(ID_VIEW_STATUS_BAR, "Show or hide the status bar\nStatus Bar");
    RegisterStringResource(kCmdModal, "Show the modal dialog\nModal");
    RegisterStringResource(kCmdModeless, "Show the modeless dialog\nModeless");
    RegisterStringResource(kCmdMessage, "Show a message box\nMessage");
    RegisterStringResource(ID_APP_ABOUT, "About the demo\nAbout");
    // The clock pane is as wide as this text.
    RegisterStringResource(kIndicatorClock, "00:00:00");

    RegisterMenuResource(kIdMainFrame, MainMenu());
    // With FVIRTKEY a letter is given as its capital, which equals its virtual key code. The
    // commands fit in a WORD: the largest of the demo's own is 32773.
    RegisterAcceleratorResource(kIdMainFrame, {{FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(ID_FILE_OPEN)},
                                               {FVIRTKEY | FCONTROL, 'P', static_cast<WORD>(ID_FILE_PRINT)},
                                               {FVIRTKEY | FCONTROL, 'M', static_cast<WORD>(kCmdModal)},
                                               {FVIRTKEY, VK_F1, static_cast<WORD>(ID_APP_ABOUT)}});
    // The strip shares number 128 with the menu, the accelerators and the document string; the
    // kind of resource keeps them apart.
    RegisterBitmapResource(kIdMainFrame, MakeToolbarStrip());
    RegisterDialogResource(kIdAboutDialog, &kAbout);
    RegisterDialogResource(kIdModalDialog, &kModal);
    RegisterDialogResource(kIdModelessDialog, &kModeless);
}

}  // namespace demo
