/*
 * Copies one drawing attribute record into another, field by field, and returns the destination by
 * reference. A field added to the struct must be added here too.
 */
#include "controls/tools/drawing_attributes.h"

cDrawingAttributes& CopyDrawingAttributes(const cDrawingAttributes& source,
                                          cDrawingAttributes& destination) {
    destination.fillColor = source.fillColor;
    destination.fillPattern = source.fillPattern;
    destination.lineColor = source.lineColor;
    destination.lineStyle = source.lineStyle;
    destination.lineWidth = source.lineWidth;
    destination.textColor = source.textColor;
    return destination;
}
