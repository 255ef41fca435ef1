#pragma once
// What the label dialogs share: the label-type file of the user, its names
// sorted as the lists show them, a failure of the file told to the user,
// the lengths of their fields and the placeholder texts.

#include "platform/ostrel/string.h"

#include "foundation/units/lengths.h"

#include "platform/win/wintypes.h"

#include <memory>
#include <vector>

class cLabelTypeFile;
class cLengthSpinEditControl;
class cListBox;
class cObject;

namespace labelparts {

// The user's label-type file (string 1000/10 in the user's data folder).
std::unique_ptr<cLabelTypeFile> OpenUserFile();
// The names, sorted as a user reads them: letters alike in either case,
// then byte for byte.
void SortNames(std::vector<cString>& names);
// A stop box with the file's failure, captioned 1020/10.
void TellFailure(cObject* owner, const cLabelTypeFile& file);
// String `index` of group 1000.
cString LabelString(WORD index);
// Text `index` of group 1020 with "%%1" replaced by `argument`.
cString LabelMessage(WORD index, const cString& argument = cString());

// The field shows the length in the display unit.
void ShowLength(cLengthSpinEditControl& field, const cLength& length);
// The length the field holds on `axis`: false (the field then shows
// `stored` again) when its text is empty or no number.
bool TakeLength(cLengthSpinEditControl& field, WORD axis, const cLength& stored, cLength& out);
// The field's limits from lengths (a null length pointer keeps the limit).
void SetLimits(cLengthSpinEditControl& field, const cLength* minimum, const cLength* maximum);
// The text of a length in the display unit with its suffix.
cString LengthText(const cLength& length);

// The list's entries, first to last.
std::vector<cString> ListEntries(const cListBox& list);
// The position of the first entry equal to `text`, or -1.
int FindEntry(const cListBox& list, const cString& text);

} // namespace labelparts
