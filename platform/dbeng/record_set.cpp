#include "platform/dbeng/record_set.h"

namespace dbeng {

std::optional<RecordSet::Row> RecordSet::land(std::optional<Row> row) {
    if (row) {
        mOnRecord = true;
        mCurrent = row->first;
    }
    return row;
}

std::optional<RecordSet::Row> RecordSet::next() {
    // Forward steps read ahead a batch of rows, which holds while this
    // session changes nothing; another program's change shows from the next
    // batch on (a batch is read as one statement, so it is always consistent).
    std::int64_t from = mOnRecord ? mCurrent : 0;
    std::int64_t own = mFile.ownChanges();
    if (own != mAheadChanges || mAheadFrom != from || mAheadNext >= mAhead.size()) {
        mAhead = mFile.stepMany(from, kReadAhead);
        mAheadNext = 0;
        mAheadChanges = own;
    }
    if (mAheadNext >= mAhead.size())
        return std::nullopt;
    Row row = std::move(mAhead[mAheadNext++]);
    mAheadFrom = row.first;
    return land(std::move(row));
}

std::optional<RecordSet::Row> RecordSet::prev() {
    if (!mOnRecord)
        return std::nullopt;
    return land(mFile.step(mCurrent, false, 0));
}

std::optional<RecordSet::Row> RecordSet::current() {
    if (!mOnRecord)
        return std::nullopt;
    auto values = mFile.loadRecord(mCurrent);
    if (!values)
        return std::nullopt; // deleted meanwhile
    return Row{mCurrent, std::move(*values)};
}

std::optional<RecordSet::Row> RecordSet::move(std::int64_t step) {
    if (step == 0)
        return mOnRecord ? current() : next();
    if (step > 0)
        return land(mFile.step(mOnRecord ? mCurrent : 0, true, step - 1));
    if (!mOnRecord)
        return std::nullopt;
    return land(mFile.step(mCurrent, false, -step - 1));
}

std::optional<RecordSet::Row> RecordSet::gotoPosition(std::int64_t position) {
    if (position < 0)
        return std::nullopt;
    if (position < kDirectoryStep)
        return land(mFile.step(0, true, position));
    auto stamp = mFile.changeStamp();
    if (stamp != mDirectoryStamp) {
        mDirectory = mFile.positionDirectory(kDirectoryStep);
        mDirectoryStamp = stamp;
    }
    auto slot = static_cast<std::size_t>(position / kDirectoryStep);
    if (slot >= mDirectory.size())
        return std::nullopt;
    // The directory's record itself is the first after (its id - 1).
    return land(mFile.step(mDirectory[slot] - 1, true, position % kDirectoryStep));
}

bool RecordSet::standOn(std::int64_t rid) {
    if (rid <= 0 || !mFile.loadRecord(rid))
        return false;
    land(Row{rid, {}});
    return true;
}

std::int64_t RecordSet::count() {
    auto stamp = mFile.changeStamp();
    if (stamp != mCountStamp) {
        mCount = mFile.recordCount();
        mCountStamp = stamp;
    }
    return mCount;
}

} // namespace dbeng
