// A timeline: moments in ascending time, each running an event (read from the game data) or a
// script (added by the timeline built-ins). This is the record as loaded and prepared; playing
// timelines, the searches and the edits are built on it by the timeline phase and built-ins.
#pragma once

#include <cstdint>
#include <vector>

class CEvent;
class GameDataView;

struct TimeLineMoment {
    int32_t time = 0;         // step number
    CEvent* event = nullptr;  // owned; null for a script moment or an empty one
    int32_t script = -1;      // script index, or -1
};

class CTimeLine {
public:
    CTimeLine() = default;
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // Deletes every moment's event and empties the moment list.
    void Clear();
    // Reads a TMLN record {name, moment count n, n x {time, offset of the moment's action list}}
    // at `offset`. A moment whose offset is 0 is empty. Times must not decrease. False, with the
    // view's error set, for a malformed record.
    bool Load(GameDataView& file, uint32_t offset);
    // Prepares each moment's event with the event context of a timeline moment (type 100000,
    // number = the moment's time). The context's type is left at 100000.
    bool Prepare();

    int32_t GetMomentCount() const { return static_cast<int32_t>(moments.size()); }

    std::vector<TimeLineMoment> moments;
};
