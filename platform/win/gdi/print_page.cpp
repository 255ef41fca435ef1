// A printed page's drawing, kept in order and replayed at the printer's
// resolution.

#include "platform/win/gdi/print_page.h"

#include <QPainterPath>

#include <utility>

namespace win::gdi {

void PrintPage::Fill(const QRegion& area, std::uint32_t pixel) {
    if (area.isEmpty())
        return;
    // Areas of one colour drawn one after the other make one area: nothing
    // lies between them that the order could change.
    if (!mItems.empty())
        if (auto* last = std::get_if<Area>(&mItems.back()); last && last->pixel == pixel) {
            last->area += area;
            return;
        }
    mItems.emplace_back(Area{area, pixel});
}

void PrintPage::Picture(QPoint at, QImage picture) {
    if (picture.isNull())
        return;
    mItems.emplace_back(Image{at, std::move(picture)});
}

void PrintPage::Text(QPoint origin, const QString& text, const std::vector<int>& advances,
                     const QFont& font, QColor color, const QRegion& clip) {
    if (text.isEmpty() || clip.isEmpty())
        return;
    mItems.emplace_back(Run{origin, text, advances, font, color, clip});
}

void PrintPage::Replay(QPainter& painter) const {
    for (const auto& item : mItems) {
        if (const auto* area = std::get_if<Area>(&item)) {
            // One path for the whole area, filled at once, so that its
            // rectangles meet without seams.
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            path.addRegion(area->area);
            painter.fillPath(path, QColor::fromRgb(area->pixel));
        } else if (const auto* image = std::get_if<Image>(&item)) {
            painter.drawImage(image->at, image->picture);
        } else if (const auto* run = std::get_if<Run>(&item)) {
            painter.save();
            painter.setClipRegion(run->clip);
            painter.setFont(run->font);
            painter.setPen(run->color);
            if (run->advances.empty()) {
                painter.drawText(run->origin, run->text);
            } else {
                int x = run->origin.x();
                for (int i = 0; i < run->text.size(); ++i) {
                    painter.drawText(QPoint(x, run->origin.y()), QString(run->text[i]));
                    if (i < static_cast<int>(run->advances.size()))
                        x += run->advances[static_cast<std::size_t>(i)];
                }
            }
            painter.restore();
        }
    }
}

} // namespace win::gdi
