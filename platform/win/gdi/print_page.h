#pragma once
// One page of a document printed on a printer's DC, as it was drawn: what
// every drawing call put on the page, in order, in the device pixels of the
// printable area. The drawing calls draw on the page's image as on any
// other, with the old pixel rules; what they wrote is kept here too: areas
// of one colour as areas, other pixels as pictures, and texts as texts (in
// their font, so that the page written out holds them as text). Replayed on
// a painter at the printer's resolution it gives the page at that
// resolution. Private to platform/win/gdi.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace win::gdi {

class PrintPage {
public:
    // An area filled with one pixel value (0xFFRRGGBB).
    void Fill(const QRegion& area, std::uint32_t pixel);
    // Pixels of several values, a picture placed at `at`; its transparent
    // pixels were not drawn.
    void Picture(QPoint at, QImage picture);
    // A run of text: its characters from `origin` (the left end of the
    // baseline), each `advances` apart when they are given, in `font` and
    // `color`, drawn only inside `clip`.
    void Text(QPoint origin, const QString& text, const std::vector<int>& advances,
              const QFont& font, QColor color, const QRegion& clip);

    bool IsEmpty() const { return mItems.empty(); }
    // Draws the page on `painter`, whose device pixels are the page's.
    void Replay(QPainter& painter) const;

private:
    struct Area {
        QRegion area;
        std::uint32_t pixel;
    };
    struct Image {
        QPoint at;
        QImage picture;
    };
    struct Run {
        QPoint origin;
        QString text;
        std::vector<int> advances;
        QFont font;
        QColor color;
        QRegion clip;
    };
    std::vector<std::variant<Area, Image, Run>> mItems;
};

} // namespace win::gdi
