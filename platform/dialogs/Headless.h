// What tests do with dialogs while headless: answer file dialogs, pick combo-box items, work
// a tree's expanders, drop files, press controls and read what a window shows. Message
// boxes are answered through platform/ui's HeadlessAnswerMessageBoxes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/Controls.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/win/WinTypes.h"

namespace dialogs {

// File dialogs shown so far, in order.
std::vector<FILEDIALOGREQUEST> HeadlessFileDialogs();
// Chooses what each dialog answers from now on: the path the user typed or picked
// (Windows form), or nothing for Cancel. Without a chooser every dialog is cancelled.
void HeadlessAnswerFileDialogs(std::function<std::optional<std::string>(const FILEDIALOGREQUEST&)> answer);
// Forgets the dialogs shown and the chooser.
void HeadlessResetFileDialogs();

// The user's actions on the controls, as a view would hand them over (posted: they run when
// the control's thread next handles its messages).
void HeadlessChooseComboItem(HWND combo, int index);
void HeadlessTypeComboText(HWND combo, const std::string& text);
void HeadlessDropDownCombo(HWND combo, bool open);
void HeadlessExpandTreeItem(HWND tree, HTREEITEM item, bool expand);
void HeadlessSelectTreeItem(HWND tree, HTREEITEM item);
void HeadlessDoubleClickTreeItem(HWND tree, HTREEITEM item);

// A press of the left button in the middle of the window, as input (moves the pointer there).
void HeadlessClick(HWND window);
// The window's centre in desktop coordinates.
POINT HeadlessCentre(HWND window);

}  // namespace dialogs
