#include "platform/dbeng/record_set.h"
#include "platform/dbeng/engine_session.h"

#include <algorithm>

namespace dbeng {

std::optional<RecordSet::Row> RecordSet::land(std::optional<Row> row) {
    // Only the row `next` answers last is handed over as read.
    mAheadHanded = true;
    if (row) {
        mOnRecord = true;
        mCurrent = row->first;
    }
    return row;
}

template <typename F> bool RecordSet::follow(Kept& kept, F&& apply) {
    // The file is asked for its version only when a read of this connection
    // found a commit (its own or another program's) since it was last asked:
    // the version cannot have moved otherwise. A commit no read has found
    // yet shows in the read of the record gone to (gotoPosition).
    const std::int64_t read = mFile.readDataVersion();
    const std::int64_t version =
        read >= 0 && read == kept.read ? kept.version : mFile.dataVersion();
    const std::int64_t own = mFile.ownChanges();
    const std::int64_t seen = kept.seen;
    const bool sameFile = version == kept.version;
    kept.version = version;
    kept.seen = own;
    kept.read = mFile.readDataVersion();
    if (!sameFile)
        return false;
    if (seen == own)
        return true;
    auto from = mFile.ownChangesSince(seen);
    if (!from)
        return false;
    for (auto it = *from; it != mFile.ownChangesEnd(); ++it)
        if (!apply(*it))
            return false;
    return true;
}

std::optional<RecordSet::Row> RecordSet::next() {
    return ahead(mOnRecord ? mCurrent : 0, kFirstReadAhead);
}

std::optional<RecordSet::Row> RecordSet::ahead(std::int64_t from, std::int64_t least) {
    // Forward steps read ahead a batch of rows. The batch holds while this
    // session changes none of the rows still ahead in it; another program's
    // change shows from the next batch on (a batch is read as one statement,
    // so it is always consistent).
    const std::int64_t own = mFile.ownChanges();
    const bool valid = mAheadFrom == from && mAheadNext < mAhead.size() &&
                       mFile.ownChangesMiss(mAheadSeen, [&](std::int64_t rid) {
                           return rid > from && rid <= mAheadLast;
                       });
    if (!valid) {
        // The walk goes on past the batch's last row, or starts elsewhere.
        const bool onward = mAheadFrom == from && from == mAheadLast;
        // A walk reads ahead the fields it asked for of the batch before
        // (a field asked for later is read then); a batch after a jump, or
        // after the fields changed, is read whole.
        StoredRow::Places asked;
        const StoredRow::Places* only = nullptr;
        if (onward) {
            mAheadSize = std::min(std::max(2 * mAheadSize, kFirstReadAhead), kReadAhead);
            if (mAheadBatch && mAheadBatch->shape == mFile.rowShape()) {
                asked = mAheadBatch->asked;
                only = &asked;
            }
        } else {
            mAheadSize = std::clamp(mWalked, least, kReadAhead);
            mWalked = 0;
        }
        mAheadBatch = mFile.stepMany(from, mAheadSize, mAhead, only);
        mAheadNext = 0;
        mAheadLast = mAhead.empty() ? -1 : mAhead.back().rid();
    }
    mAheadSeen = own;
    if (mAheadNext >= mAhead.size())
        return std::nullopt;
    mAheadFrom = mAhead[mAheadNext++].rid();
    ++mWalked;
    auto row = land(Row{mAheadFrom, {}});
    mAheadHanded = false;
    return row;
}

bool RecordSet::HandOver(std::vector<StoredRow>& rows, std::size_t next, bool& handed,
                         std::int64_t rid, RecordObject& into) {
    if (handed || next == 0 || next > rows.size() || rows[next - 1].rid() != rid)
        return false;
    handed = true;
    into.holdRow(rows[next - 1]);
    return true;
}

bool RecordSet::handOver(std::int64_t rid, RecordObject& into) {
    return HandOver(mAhead, mAheadNext, mAheadHanded, rid, into);
}

std::optional<RecordSet::Row> RecordSet::prev() {
    if (!mOnRecord)
        return std::nullopt;
    return land(mFile.step(mCurrent, false, 0));
}

std::optional<RecordSet::Row> RecordSet::current() {
    mAheadHanded = true;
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

std::vector<DatabaseFile::PositionBlock>::iterator RecordSet::blockOf(std::int64_t rid) {
    auto after = std::upper_bound(
        mDirectory.begin(), mDirectory.end(), rid,
        [](std::int64_t r, const DatabaseFile::PositionBlock& b) { return r < b.first; });
    return after == mDirectory.begin() ? mDirectory.end() : after - 1;
}

std::size_t RecordSet::blockAt(std::int64_t position) {
    mBefore.resize(mDirectory.size());
    mBeforeKnown = std::min(mBeforeKnown, mDirectory.size());
    std::int64_t before = 0;
    if (mBeforeKnown > 0) {
        const std::size_t last = mBeforeKnown - 1;
        before = mBefore[last] + mDirectory[last].count;
        if (position < before)
            return static_cast<std::size_t>(
                std::upper_bound(mBefore.begin(), mBefore.begin() + static_cast<long>(last) + 1,
                                 position) -
                mBefore.begin() - 1);
    }
    for (std::size_t k = mBeforeKnown; k < mDirectory.size(); ++k) {
        mBefore[k] = before;
        mBeforeKnown = k + 1;
        before += mDirectory[k].count;
        if (position < before)
            return k;
    }
    return mDirectory.size();
}

bool RecordSet::applyToDirectory(const Change& change) {
    switch (change.kind) {
    case Change::Changed:
        return true;
    case Change::Deleted: {
        auto block = blockOf(change.rid);
        if (block == mDirectory.end() || block->count == 0)
            return false;
        const auto at = static_cast<std::size_t>(block - mDirectory.begin());
        mBeforeKnown = std::min(mBeforeKnown, at + 1);
        if (block->run) {
            // A run stays a run where it can: losing its first or last id,
            // or split in two runs long enough to keep.
            const std::int64_t before = change.rid - block->first;
            const std::int64_t after = block->count - before - 1;
            if (after < 0)
                return false; // an id the run does not hold
            if (before == 0) {
                ++block->first;
            } else if (before >= kLeastRun && after >= kLeastRun) {
                block->count = before;
                mDirectory.insert(block + 1, {change.rid + 1, after, true});
                return true;
            } else if (after > 0) {
                block->run = false;
            }
        }
        if (--block->count == 0)
            mDirectory.erase(block);
        return true;
    }
    case Change::Added: {
        if (mDirectory.empty() || change.rid < mDirectory.front().first) {
            mDirectory.insert(mDirectory.begin(), {change.rid, 1, true});
            mBeforeKnown = 0;
            return true;
        }
        auto block = blockOf(change.rid);
        mBeforeKnown =
            std::min(mBeforeKnown, static_cast<std::size_t>(block - mDirectory.begin()) + 1);
        if (block->run) {
            const std::int64_t next = block->first + block->count;
            if (change.rid < next)
                return false; // an id the run holds already
            block->run = change.rid == next;
        }
        ++block->count;
        if (block->count < 2 * kDirectoryStep)
            return true;
        // A block grown to twice the step splits at its middle.
        auto middle = block->run ? std::optional<std::int64_t>(block->first + kDirectoryStep)
                                 : mFile.ridAfter(block->first - 1, kDirectoryStep);
        if (!middle)
            return false;
        const std::int64_t rest = block->count - kDirectoryStep;
        block->count = kDirectoryStep;
        mDirectory.insert(block + 1, {*middle, rest, block->run});
        return true;
    }
    }
    return false;
}

std::optional<RecordSet::Row> RecordSet::gotoPosition(std::int64_t position) {
    if (position < 0)
        return std::nullopt;
    if (position < kDirectoryStep)
        return land(mFile.step(0, true, position));
    // Right after a count (a screenful's reads start with one) the count
    // still stands while no read of this connection has found a commit
    // since, nor this session changed anything: the file is not asked
    // again. The record's own read then shows whether a commit came in
    // between; if one did, the records are counted afresh and the position
    // looked for again. A position past the count reads no record to show
    // it, so there the records are counted afresh at once.
    const std::int64_t read = mFile.readDataVersion();
    if (read >= 0 && read == mCountRead && mCountKept.seen == mFile.ownChanges() &&
        position < mCount) {
        auto row = gotoCounted(position, mCount);
        if (mFile.readDataVersion() == read)
            return row;
    }
    return gotoCounted(position, count());
}

std::optional<RecordSet::Row> RecordSet::gotoCounted(std::int64_t position, std::int64_t records) {
    // While the ids run without a gap (nothing deleted), a position is an id.
    if (position >= records)
        return std::nullopt;
    if (mRangeKept.version != mCountKept.version || mRangeKept.seen != mCountKept.seen) {
        mRange = mFile.ridRange();
        mRangeKept = mCountKept;
    }
    const auto [first, last] = mRange;
    // The record with that id starts a batch read ahead, which the walk on
    // from it reads next; after a jump that went no further, the batch is
    // that record alone.
    if (last - first + 1 == records)
        return ahead(first + position - 1, 1);
    if (!follow(mDirectoryKept, [this](const Change& c) { return applyToDirectory(c); })) {
        mDirectory = mFile.positionDirectory(kDirectoryStep, kLeastRun);
        mBeforeKnown = 0;
    }
    const std::size_t at = blockAt(position);
    if (at == mDirectory.size())
        return std::nullopt;
    const DatabaseFile::PositionBlock& block = mDirectory[at];
    const std::int64_t into = position - mBefore[at];
    // In a run the record is the id that far on, read as a position by id
    // is; elsewhere the block's first id may be gone: the first record after
    // (its id - 1) is the block's first.
    if (block.run)
        return ahead(block.first + into - 1, 1);
    return land(mFile.step(block.first - 1, true, into));
}

bool RecordSet::standOn(std::int64_t rid) {
    if (rid <= 0 || !mFile.loadRecord(rid))
        return false;
    land(Row{rid, {}});
    return true;
}

std::int64_t RecordSet::count() {
    // The count follows this session's own additions and deletions by their
    // balance, however many changes came since (a walk changing every record
    // outruns the log of changes); another program's change, or a change of
    // every record, counts afresh.
    const std::int64_t version = mFile.dataVersion();
    const DatabaseFile::OwnBalance balance = mFile.ownBalance();
    if (version == mCountKept.version && balance.wholeChanges == mCountBalance.wholeChanges)
        mCount += balance.added - mCountBalance.added;
    else
        mCount = mFile.recordCount();
    mCountKept = {version, mFile.ownChanges()};
    mCountBalance = balance;
    mCountRead = mFile.readDataVersion();
    return mCount;
}

} // namespace dbeng
