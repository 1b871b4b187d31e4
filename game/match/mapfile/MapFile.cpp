// The map file's shared pieces: path, name check, header scan and the trigger records.
#include "match/mapfile/MapFile.h"

#include <cmath>

using namespace wq;

namespace mapfile {

Value MapPath(Scope& s, const Value& name) {
    return s.Self(bv::working_directory).Get() + "\\" + s.Call(fn::string, {name}) + ".txt";
}

void Report(Scope& s, const std::string& line) {
    s.Call(fn::show_debug_message, {line.c_str()});
}

bool SeekSection(Scope& s, const Value& file, const char* header) {
    if (file.Real() >= 0) {
        while (!s.Call(fn::file_text_eof, {file}).Truth()) {
            Value line = s.Call(fn::file_text_read_string, {file});
            s.Call(fn::file_text_readln, {file});
            const char* text = line.Text();
            if (text && std::string(text) == header) return true;
        }
    }
    Report(s, std::string("INFO: map section ") + header + " missing");
    return false;
}

namespace {

// A count or type read as a real: whole and within [lo, hi].
bool InRange(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

// One condition or action list of a trigger: the types into the list, the parameters into the
// table at [parameter, entry].
bool ReadEntries(Scope& s, const Value& file, int32_t count, int32_t types, const int* counts,
                 InstanceVar list, InstanceVar table, bool create) {
    for (int32_t i = 0; i < count; ++i) {
        Value type = ReadReal(s, file);
        if (!InRange(type.Real(), 1, types)) {
            Report(s, "ERROR: map rejected: a trigger " +
                          std::string(types == kConditionTypes ? "condition" : "action") + " type " +
                          std::to_string(type.Real()) + " is not from 1 to " + std::to_string(types));
            return false;
        }
        const int32_t t = type.Int();
        if (create) s.Call(fn::ds_list_add, {s.Self(list), type});
        const int32_t params = counts[t];
        for (int32_t k = 0; k < params; ++k) {
            Value v = ReadReal(s, file);
            if (create) s.Self(table).Set(k, i, v);
        }
    }
    return true;
}

}  // namespace

bool ReadTriggers(Scope& s, const Value& file, bool create) {
    CInstance* controller = s.self;
    Value count = ReadReal(s, file);
    s.Call(fn::file_text_readln, {file});
    if (!InRange(count.Real(), -1e300, kMaxRecords)) {
        Report(s, "ERROR: map rejected: [Trigger Instances] counts more than 100000 records");
        return false;
    }
    const int32_t n = count.Int();
    for (int32_t i = 0; i < n; ++i) {
        s.Self(iv::u_get) = ReadReal(s, file);
        Value x = ReadReal(s, file), y = ReadReal(s, file);
        Value fireonce = ReadReal(s, file), disabled = ReadReal(s, file);
        Value conditions = ReadReal(s, file), actions = ReadReal(s, file);
        if (!InRange(conditions.Real(), 0, kMaxEntries) || !InRange(actions.Real(), 0, kMaxEntries)) {
            Report(s, "ERROR: map rejected: a trigger has more than 512 conditions or actions");
            return false;
        }
        s.Self(iv::get_e_size) = conditions;
        s.Self(iv::get_a_size) = actions;
        CInstance* trigger = controller;
        if (create) {
            const int32_t made = InstanceCreate(x.Real(), y.Real(), obj::trigger);
            trigger = nullptr;
            for (With with(s, made); with.Next();) {
                trigger = s.self;
            }
            if (!trigger) return false;
        }
        // The trigger's own variables, with the controller as other for the holders.
        CInstance* keptSelf = s.self;
        CInstance* keptOther = s.other;
        s.self = trigger;
        s.other = controller;
        bool ok = true;
        if (create) {
            s.Self(iv::u_id) = Slot(controller, iv::u_get).Get();
            s.Self(iv::fireonce) = fireonce;
            s.Self(iv::disabled) = disabled;
            // The lists the trigger's Create event makes, made here when it has not.
            for (InstanceVar list : {iv::table_y_event, iv::table_y_action})
                if (!s.Self(list).Get().Is(ValueKind::Real)) s.Self(list) = s.Call(fn::ds_list_create);
        }
        ok = ReadEntries(s, file, conditions.Int(), kConditionTypes, triggers::kConditionParameters,
                         iv::table_y_event, iv::table_x_event, create) &&
             ReadEntries(s, file, actions.Int(), kActionTypes, triggers::kActionParameters,
                         iv::table_y_action, iv::table_x_action, create);
        s.self = keptSelf;
        s.other = keptOther;
        if (!ok) return false;
    }
    return true;
}

}  // namespace mapfile
