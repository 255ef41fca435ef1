/*
 * Turns a layout into text in two passes over the same tree of lists. The first pass gives each
 * object a number, counting a group before its members; the second prints a line per object under
 * that number, followed by whatever its class adds. Both passes share one map and descend into
 * groups alike. Stored bytes go through the layout reader beforehand, and its refusal becomes an
 * error text instead of an exception.
 */
#include "layout/stored/layout_dump.h"

#include "layout/layout_ids.h"
#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/graphic_list.h"
#include "layout/model/group_shape.h"
#include "layout/model/picture_shapes.h"
#include "layout/model/text_shape.h"
#include "layout/stored/stored_layout.h"

#include "platform/ostrel/stream_exception.h"

#include <cstdio>
#include <map>
#include <vector>

namespace {

const char* ClassName(WORD classID) {
    switch (classID) {
    case kClassIdGraphicObject:
        return "cGraphicObject";
    case kClassIdGroupShape:
        return "cGroupShape";
    case kClassIdRectShape:
        return "cRectShape";
    case kClassIdRoundRectShape:
        return "cRoundRectShape";
    case kClassIdEllipseShape:
        return "cEllipseShape";
    case kClassIdLineShape:
        return "cLineShape";
    case kClassIdTextShape:
        return "cTextShape";
    case kClassIdMetafileShape:
        return "cMetafileShape";
    case kClassIdButtonShape:
        return "cButtonShape";
    case kClassIdDisplayText:
        return "cDisplayText";
    case kClassIdDisplayField:
        return "cDisplayField";
    case kClassIdBitmapShape:
        return "cBitmapShape";
    default:
        return "?";
    }
}

struct Printer {
    std::string out;
    std::map<const cGraphicObject*, int> numbers;
    int next = 1;

    // Numbers every object first, so that a label can name its field
    // object wherever that lies.
    void Number(const cGraphicList& list) {
        // The walk stops at the closing object that answers IsLast, which gets no number. With a
        // group as object 2 holding two members, the members become 3 and 4 and the group's next
        // neighbour 5.
        for (cGraphicObject* o = list.First(); !o->IsLast(); o = o->NextObject()) {
            numbers[o] = next++;
            if (const auto* group = dynamic_cast<const cGroupShape*>(o))
                if (group->GetMembers())
                    Number(*group->GetMembers());
        }
    }

    // A text in quotes, its quotes and backslashes escaped, its control
    // characters as \xNN.
    void Quoted(const char* what, const cString* text) {
        out += ' ';
        out += what;
        // A missing text prints as none without quotes, so it stays distinct from an empty one,
        // printed as two quotes.
        if (!text) {
            out += " none";
            return;
        }
        out += " \"";
        for (std::size_t i = 0; i < text->Length(); ++i) {
            // Taken as unsigned char, since a plain char may be signed and bytes from 0x80 up
            // would then compare below 0x20 and be escaped.
            const unsigned char c = static_cast<unsigned char>(text->Buffer()[i]);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
        out += '"';
    }

    // What the object holds beyond the base record: the field it stands
    // for, its text, the field its label belongs to, its script or picture.
    void Extras(cGraphicObject& o) {
        if (auto* field = dynamic_cast<cDisplayField*>(&o)) {
            const cFieldIdentity& id = field->GetIdentity();
            char text[64];
            std::snprintf(text, sizeof text, " field %u/%u/%u tab %u", id.GetId(), id.GetKind(),
                          id.GetAltId(), field->GetTabOrder());
            out += text;
            return;
        }
        if (auto* display = dynamic_cast<cDisplayText*>(&o)) {
            Quoted("text", display->GetText());
            // A label is a display text too, so its text is already printed here. The number
            // lookup counts on Number having met the field: operator[] would answer an unknown one
            // with 0.
            if (auto* label = dynamic_cast<cTextShape*>(&o))
                if (const cDisplayField* field = label->FindLinkedField())
                    out += " label of " + std::to_string(numbers[field]);
            return;
        }
        if (dynamic_cast<cButtonShape*>(&o)) {
            Quoted("script", o.GetAttachment());
            return;
        }
        if (auto* picture = dynamic_cast<cMetafileShape*>(&o))
            out += picture->GetPicture() ? " picture" : " picture none";
        else if (auto* bitmap = dynamic_cast<cBitmapShape*>(&o))
            out += bitmap->GetBitmap() ? " bitmap" : " bitmap none";
    }

    void Print(const cGraphicList& list, int depth) {
        for (cGraphicObject* o = list.First(); !o->IsLast(); o = o->NextObject()) {
            const cRect f = o->GetFrameRect();
            char line[200];
            // The %*s takes a width and an empty string, so it prints depth * 2 spaces: the
            // members of a top-level group are indented by 2.
            std::snprintf(line, sizeof line,
                          "%d %*s%s 0x%04X type %u frame (%ld, %ld, %ld, %ld) flags 0x%04X",
                          numbers[o], depth * 2, "", ClassName(o->GetClassID()), o->GetClassID(),
                          o->GetObjectType(), static_cast<long>(f.left), static_cast<long>(f.top),
                          static_cast<long>(f.right), static_cast<long>(f.bottom), o->GetFlags());
            out += line;
            Extras(*o);
            out += '\n';
            if (const auto* group = dynamic_cast<const cGroupShape*>(o))
                if (group->GetMembers())
                    Print(*group->GetMembers(), depth + 1);
        }
    }
};

} // namespace

std::string DumpLayout(const cGraphicList& layout) {
    Printer printer;
    printer.Number(layout);
    printer.Print(layout, 0);
    return printer.out;
}

bool DumpStoredLayout(std::string_view bytes, std::string& out, std::string& error) {
    try {
        // The layout lives until the end of this statement, long enough to be printed, and out is
        // assigned only after a successful read, so damaged bytes leave it as it was.
        out = DumpLayout(*ReadStoredLayout(bytes));
        return true;
    } catch (const cStreamException& e) {
        error = e.Reason();
        return false;
    }
}
