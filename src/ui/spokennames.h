#pragma once
// What a screen reader speaks where Qt's own accessibility falls short of the window's rule
// (every control by a name of its own, captions without their access key's letter):
// - a combo box (the drive list, the pattern box) is spoken by its name, with its text as its
//   value; Qt on Linux speaks a combo box by its text alone;
// - a menu item is spoken by its caption without the access key ("撤销上次改名", not
//   "撤销上次改名(U)"), the key itself given apart as its shortcut, as the buttons are.

// Makes the application speak so, from here on; a second call does nothing. Called before the
// controls are first spoken, since Qt keeps the interface it made for a control.
void speakNamesOfOurOwn();
