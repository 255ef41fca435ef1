// ChooseFont over Qt's own font dialog (never the desktop's), with the
// colour list of the old dialog beside it, as a modal loop of the layer that
// the modal start hook sees.
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/win/gdi.h"
#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace win {
namespace {

// Shows a modal font picker: Qt's font widget, stripped of its own buttons, sits in a plain dialog
// with an optional colour list and a button row. ChooseFont checks the caller's structure, turns
// its LOGFONT into a starting font, shows the dialog and runs the modal loop. The buttons and the
// modal driver both act through one FontRun, whose end flag the loop polls. The widgets hold the
// current choice, so readers ask them afresh, and Deliver converts it back into the caller's
// structure only after acceptance.
struct NamedColour {
    const char* name;
    COLORREF rgb;
};
// The sixteen colours of the old dialog's list.
constexpr std::array<NamedColour, 16> kColours = {{
    {"Black", RGB(0, 0, 0)},
    {"Maroon", RGB(128, 0, 0)},
    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},
    {"Navy", RGB(0, 0, 128)},
    {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},
    {"Gray", RGB(128, 128, 128)},
    {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},
    {"Lime", RGB(0, 255, 0)},
    {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},
    {"Fuchsia", RGB(255, 0, 255)},
    {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
}};

// Answers in the words that setItemText looks for under cmb2, so a style read there can be set
// again. Any weight from DemiBold up counts as bold, and a face style such as "Book" reads as
// "Regular".
const char* StyleName(const QFont& font) {
    const bool bold = font.weight() >= QFont::DemiBold;
    if (bold && font.italic())
        return "Bold Italic";
    if (bold)
        return "Bold";
    if (font.italic())
        return "Italic";
    return "Regular";
}

// The face's own style nearest to bold and italic as asked (the dialog lists
// a face's styles by their names, "Book" and "Oblique" among them), at the
// size, with the effects.
QFont FontOf(const QString& family, bool bold, bool italic, int points, bool underline,
             bool strikeOut) {
    // Stays the result when the database lists no styles for the family; bold and italic are then
    // not applied.
    QFont font(family, points);
    int best = -1;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont candidate = QFontDatabase::font(family, style, points);
        // Bold as asked counts most, then italic, then a plain width and weight.
        const bool plain =
            !style.contains(QLatin1String("Condensed")) && !style.contains(QLatin1String("Light"));
        // The weights 4, 2 and 1 make a bold match outrank the other two together. Asked for bold
        // upright, "Bold" scores 7, "Condensed Bold" 6, "Bold Oblique" 5 and "Book" 3.
        const int score = ((candidate.weight() >= QFont::DemiBold) == bold ? 4 : 0) +
                          (candidate.italic() == italic ? 2 : 0) + (plain ? 1 : 0);
        // Strictly greater, so the style listed first wins a tie.
        if (score > best) {
            best = score;
            font = candidate;
        }
    }
    // Set after the loop, because taking a candidate replaces the whole font, effects included.
    font.setPointSize(points);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

int LogicalPixelsY(HDC dc) {
    // Only a screen context fetched here is released; the caller's own is left alone.
    HDC screen = dc ? nullptr : GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc ? dc : screen, LOGPIXELSY);
    if (screen)
        ReleaseDC(nullptr, screen);
    // The result is always positive, which StartingFont needs because it divides by it.
    return dpi > 0 ? dpi : 96;
}

// Joins the dialog to the modal loop and its driver. It owns none of what it refers to: the
// structure, the dialog and the widgets must outlive it. The colour list is null unless CF_EFFECTS
// is set.
class FontRun : public ModalLoop {
public:
    FontRun(CHOOSEFONT& choice, QDialog& dialog, QFontDialog& fonts, QComboBox* colours)
        : mChoice(choice), mDialog(dialog), mFonts(fonts), mColours(colours) {}

    Kind kind() const override { return Kind::FontDialog; }
    HWND window() const override { return nullptr; }
    std::string caption() const override { return FromQString(mDialog.windowTitle()); }

    std::string itemText(int id) const override {
        const QFont font = mFonts.currentFont();
        switch (id) {
        case cmb1:
            return FromQString(font.family());
        case cmb2:
            return StyleName(font);
        case cmb3:
            // Rounds a fractional size to the nearest whole point, so 10.5 reads as "11".
            return std::to_string(static_cast<int>(font.pointSizeF() + 0.5));
        case cmb4:
            return mColours ? FromQString(mColours->currentText()) : std::string();
        default:
            return {};
        }
    }

    // Changes one property by reading the whole current font, replacing that part and rebuilding
    // through FontOf, so the nearest real style is picked again for the new family, style or size.
    void setItemText(int id, std::string_view text) override {
        const QFont now = mFonts.currentFont();
        QString family = now.family();
        bool bold = now.weight() >= QFont::DemiBold;
        bool italic = now.italic();
        int points = static_cast<int>(now.pointSizeF() + 0.5);
        const QString value = ToQString(text);
        switch (id) {
        case cmb1:
            family = value;
            break;
        case cmb2:
            // Both traits are set from the text: "Bold Italic" turns both on, and "Regular" turns
            // both off.
            bold = value.contains(QLatin1String("Bold"));
            italic = value.contains(QLatin1String("Italic"));
            break;
        case cmb3: {
            bool ok = false;
            const int given = value.toInt(&ok);
            // Text that is not a positive whole number leaves the size as it was.
            if (ok && given > 0)
                points = given;
            break;
        }
        case cmb4:
            if (mColours) {
                // A name not in the list is ignored. The colour is no part of the font, so this
                // case returns without rebuilding it.
                const int index = mColours->findText(value);
                if (index >= 0)
                    mColours->setCurrentIndex(index);
            }
            return;
        default:
            return;
        }
        mFonts.setCurrentFont(
            FontOf(family, bold, italic, points, now.underline(), now.strikeOut()));
    }

    bool isChecked(int id) const override {
        const QFont font = mFonts.currentFont();
        return id == chx1 ? font.strikeOut() : id == chx2 ? font.underline() : false;
    }
    void setChecked(int id, bool on) override {
        // Without CF_EFFECTS the effects cannot be changed here, just as Deliver does not report
        // them.
        if (!(mChoice.Flags & CF_EFFECTS) || (id != chx1 && id != chx2))
            return;
        const QFont now = mFonts.currentFont();
        mFonts.setCurrentFont(FontOf(now.family(), now.weight() >= QFont::DemiBold, now.italic(),
                                     static_cast<int>(now.pointSizeF() + 0.5),
                                     id == chx2 ? on : now.underline(),
                                     id == chx1 ? on : now.strikeOut()));
    }

    void press(int id) override {
        if (id == IDOK)
            Finish(true);
        else if (id == IDCANCEL)
            Finish(false);
        else if (id == pshHelp && (mChoice.Flags & CF_SHOWHELP))
            Help();
    }

    // The Help button: the caller's hook shows the help; the dialog stays.
    void Help() {
        // The hook needs both its flag and its pointer, and is not called once the dialog has
        // ended.
        if (mEnded || !(mChoice.Flags & CF_ENABLEHOOK) || !mChoice.lpfnHook)
            return;
        // The Help button's click arrives through Qt's event dispatch, so an exception from the
        // caller's hook must stop here.
        try {
            mChoice.lpfnHook(nullptr, RegisterWindowMessage(HELPMSGSTRING), 0,
                             reinterpret_cast<LPARAM>(&mChoice));
        } catch (...) {
            std::fprintf(stderr, "font dialog: the help request failed\n");
        }
    }
    bool ended() const override { return mEnded; }
    void cancel() override { Finish(false); }

    void Finish(bool accepted) {
        // The first outcome stands: a cancel that follows an accepted press changes nothing. The
        // flag is set before hiding, so a call arriving meanwhile returns at once.
        if (mEnded)
            return;
        mEnded = true;
        mAccepted = accepted;
        mDialog.hide();
    }
    bool accepted() const { return mAccepted; }

private:
    CHOOSEFONT& mChoice;
    QDialog& mDialog;
    QFontDialog& mFonts;
    QComboBox* mColours;
    bool mEnded = false;
    bool mAccepted = false;
};

// The starting font of a LOGFONT: its face, size in points, style and effects.
QFont StartingFont(const CHOOSEFONT& choice, int dpi) {
    const QString plain = QStringLiteral("DejaVu Sans");
    if (!(choice.Flags & CF_INITTOLOGFONTSTRUCT) || !choice.lpLogFont)
        return FontOf(plain, false, false, 10, false, false);
    const LOGFONT& logFont = *choice.lpLogFont;
    // The length is bounded because a face name may fill the array without a terminator.
    const std::string face(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
    int points = 10;
    if (logFont.lfHeight != 0) {
        // Either sign is taken by its magnitude. Widening before the negation keeps the most
        // negative height from overflowing.
        const long long height =
            logFont.lfHeight < 0 ? -static_cast<long long>(logFont.lfHeight) : logFont.lfHeight;
        // Rounds to the nearest point: height -13 at 96 dpi gives (936 + 48) / 96 = 10. Deliver
        // turns 10 points back into -13.
        points = static_cast<int>(std::clamp<long long>((height * 72 + dpi / 2) / dpi, 1, 1638));
    }
    // A face that is not installed starts the dialog on the pinned one, in
    // the style asked, rather than wherever the list would fall.
    const QString family = ToQString(face);
    const bool installed = !face.empty() && QFontDatabase::families().contains(family);
    return FontOf(installed ? family : plain, logFont.lfWeight >= FW_SEMIBOLD,
                  logFont.lfItalic != 0, points, logFont.lfUnderline != 0,
                  logFont.lfStrikeOut != 0);
}

// The chosen font, written into the caller's LOGFONT and point size.
bool Deliver(CHOOSEFONT& choice, const QFont& font, int dpi, COLORREF colour) {
    const std::string face = FromQString(font.family());
    // Refuses a face the code page cannot carry there and back, or one leaving no room for the
    // terminator. This comes before any write, so a refusal leaves the structure untouched.
    if (ToQString(face) != font.family() || face.size() >= LF_FACESIZE)
        return false;
    int points = std::max(1, static_cast<int>(font.pointSizeF() + 0.5));
    if (choice.Flags & CF_LIMITSIZE)
        points = std::clamp(points, std::max(choice.nSizeMin, 1),
                            std::max(choice.nSizeMax, std::max(choice.nSizeMin, 1)));
    if (LOGFONT* out = choice.lpLogFont) {
        *out = LOGFONT{};
        // Negative means character height rather than cell height. Adding 36, half of 72, rounds
        // to nearest: 12 points at 96 dpi give 1188 / 72 = 16, stored as -16.
        out->lfHeight = -((points * dpi + 36) / 72);
        out->lfWeight = font.weight() >= QFont::DemiBold ? FW_BOLD : FW_NORMAL;
        out->lfItalic = font.italic() ? 1 : 0;
        if (choice.Flags & CF_EFFECTS) {
            out->lfUnderline = font.underline() ? 1 : 0;
            out->lfStrikeOut = font.strikeOut() ? 1 : 0;
        }
        out->lfCharSet = ANSI_CHARSET;
        out->lfPitchAndFamily = static_cast<BYTE>(
            QFontDatabase::isFixedPitch(font.family()) ? FIXED_PITCH : VARIABLE_PITCH);
        std::memcpy(out->lfFaceName, face.c_str(), face.size() + 1);
    }
    // In tenths of a point and after the limits, so 12 points are stored as 120.
    choice.iPointSize = points * 10;
    choice.nFontType = SCREEN_FONTTYPE | (font.weight() >= QFont::DemiBold ? 0x0100 : 0x0400) |
                       (font.italic() ? 0x0200 : 0);
    if (choice.Flags & CF_EFFECTS)
        choice.rgbColors = colour;
    return true;
}

} // namespace
} // namespace win

BOOL ChooseFont(LPCHOOSEFONT choice) {
    using namespace win;
    // Cleared first, so that FALSE with a zero error tells the caller the dialog was cancelled.
    CommonDialogError() = 0;
    if (!choice || choice->lStructSize != sizeof(CHOOSEFONT)) {
        CommonDialogError() = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if ((choice->Flags & CF_INITTOLOGFONTSTRUCT) && !choice->lpLogFont) {
        CommonDialogError() = CDERR_INITIALIZATION;
        return FALSE;
    }
    if (!EnsureWindowSystem()) {
        CommonDialogError() = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    if (RefusesUnattendedModal()) {
        std::fprintf(stderr, "font dialog not shown: nobody can answer it here\n");
        CommonDialogError() = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    // The same resolution serves the starting font and the delivery, so an unchanged size converts
    // back consistently.
    const int dpi = LogicalPixelsY(choice->hDC);

    QWidget* parent = nullptr;
    if (QWidget* frame = FrameWidget(choice->hwndOwner))
        parent = frame->window();
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Font"));
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(&dialog);
    // The outer dialog has its own button row, so the font widget must not show a second one.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog |
                      ((choice->Flags & CF_FIXEDPITCHONLY) ? QFontDialog::MonospacedFonts
                                                           : QFontDialog::FontDialogOptions()));
    // A QFontDialog is a window of its own by default; this flag lets the layout embed it as a
    // child.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setCurrentFont(StartingFont(*choice, dpi));
    layout->addWidget(fonts);
    QComboBox* colours = nullptr;
    if (choice->Flags & CF_EFFECTS) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("&Color:"), &dialog));
        colours = new QComboBox(&dialog);
        int start = -1;
        for (std::size_t i = 0; i < kColours.size(); ++i) {
            colours->addItem(QString::fromLatin1(kColours[i].name));
            // Only the low 24 bits are compared, so a set high byte does not prevent a match.
            if ((choice->rgbColors & 0xFFFFFF) == kColours[i].rgb)
                start = static_cast<int>(i);
        }
        if (start < 0) {
            // A colour of the caller's own stays on offer as it is.
            colours->addItem(QStringLiteral("Custom"));
            // "Custom" lands at index 16, just past the table, which is how the lookup after the
            // loop recognises it.
            start = colours->count() - 1;
        }
        colours->setCurrentIndex(start);
        row->addWidget(colours, 1);
        layout->addLayout(row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);

    // The handlers below capture this object by reference, so it must exist before they are
    // connected and last until the loop ends.
    FontRun run(*choice, dialog, *fonts, colours);
    if (choice->Flags & CF_SHOWHELP) {
        QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
        QObject::connect(help, &QPushButton::clicked, help, [&run] {
            EventScope scope;
            run.Help();
        });
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&run] {
        EventScope scope;
        run.Finish(true);
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&run] {
        EventScope scope;
        run.Finish(false);
    });
    // Covers Escape and closing the window, which do not pass through the button box; without it
    // the loop would go on with the dialog gone.
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [&run] {
        EventScope scope;
        run.Finish(false);
    });
    dialog.show();
    NotifyModalStart(run);
    // A loop that stops without an answer counts as a cancel.
    if (!RunModalLoop([&run] { return run.ended(); }))
        run.Finish(false);
    dialog.hide();
    if (!run.accepted())
        return FALSE;
    // The caller's colour is kept when there is no list or "Custom" is chosen.
    COLORREF colour = choice->rgbColors;
    if (colours && colours->currentIndex() >= 0 &&
        static_cast<std::size_t>(colours->currentIndex()) < kColours.size())
        colour = kColours[static_cast<std::size_t>(colours->currentIndex())].rgb;
    if (!Deliver(*choice, fonts->currentFont(), dpi, colour)) {
        CommonDialogError() = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    return TRUE;
}
