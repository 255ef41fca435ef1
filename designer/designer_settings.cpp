/*
 * Keeps one settings record, filled on the first call and returned by reference, so callers share
 * each change.
 */
#include "designer/designer_settings.h"

cGridSettings& DesignerSettings() {
    static cGridSettings settings = [] {
        cGridSettings start;
        start.showGrid = 0;
        start.snapToGrid = 1;
        start.showRulers = 1;
        start.fitTextHeights = 0;
        start.metricUnits = 0;
        start.divisions = kDefaultDivisions;
        return start;
    }();
    return settings;
}
