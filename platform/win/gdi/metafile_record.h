#pragma once
// Recording metafiles: a metafile DC (CreateMetaFile) writes each drawing call
// as a standard metafile record instead of drawing, and CloseMetaFile turns
// the records into a metafile handle. Private to platform/win/gdi: the
// drawing calls ask RecordingOf first and, for a metafile DC, record.
//
// Coordinates and sizes are 16-bit in a metafile: a call whose numbers do
// not fit is refused (FALSE) and writes nothing, so a recorded picture never
// holds a figure other than the one drawn. The DC keeps its selected tools
// and text attributes (text is measured in its font), but not its mapping:
// it measures and lays out as MM_TEXT, while the mapping calls are recorded
// for playback. A recording never grows past what playback takes
// (kMetafilePlayMaxBytes); the calls after that point are refused.

#include <QImage>
#include <QRect>

#include "platform/win/gdi.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace win::gdi {

class MetafileRecording {
public:
    // A record of the function with these parameters, each written as a
    // 16-bit word; false (nothing written) when one does not fit.
    bool Record(WORD function, std::initializer_list<long long> params);
    // A record of 16-bit words already made (texts, points, bitmaps).
    bool RecordWords(WORD function, const std::vector<WORD>& params);
    // Makes the object in the metafile's table when it is not there yet,
    // then selects it; false for an object a metafile cannot hold.
    bool Select(HGDIOBJ object);
    // The object goes: it leaves the metafile's table.
    void Forget(HGDIOBJ object);
    // The finished metafile (header, records, end record), null when no
    // memory is left.
    HMETAFILE Finish();

private:
    bool Make(HGDIOBJ object);

    std::vector<WORD> mWords; // the records, one after another
    DWORD mLargest = 3;       // the end record's 3 words at least
    std::map<HGDIOBJ, WORD> mSlots;
    std::vector<bool> mUsed;
};

// The recording of a metafile DC, or null for any other DC.
MetafileRecording* RecordingOf(HDC dc);
// A 16-bit value for a metafile: false when it does not fit.
bool FitsWord(long long value);
// The words of a text (count bytes, padded to an even length).
void AppendText(std::vector<WORD>& words, LPCSTR text, UINT count);
// The words of a packed 24-bit bitmap of the part `area` of `image` (pixels
// outside the image are white), for the bitmap records.
void AppendPackedBitmap(std::vector<WORD>& words, const QImage& image, const QRect& area);

} // namespace win::gdi
