// The game's array library. Every script checks its arguments through `assert` and goes on after a
// failed check; none changes an array it is given: results are new arrays (or plain values).
#include <cmath>

#include "scripts/Scripts_Library.h"

using namespace wq;
using wq::lib::Check;
using wq::lib::CheckArguments;
using wq::lib::Holds;
using wq::lib::Want;

namespace {
bool IsArray(const Scope& s, const Value& v) {
    return Holds(s, fn::is_array, v);
}
Value Text(const Scope& s, std::initializer_list<CallArg> parts) {
    return s.Script(wql_Script_string_text, parts);
}
// array_init(n): n zeros in one row.
Value Zeros(const Scope& s, const Value& n) {
    return s.Script(wql_Script_array_init, {n});
}
Value Zeros(const Scope& s, int32_t n) {
    return s.Script(wql_Script_array_init, {n});
}
// A copy of `source` that writes cannot reach the caller through. A counted copy of an array that
// has no owner becomes its owner and would be written in place, so a shared array is duplicated
// here, as the copy on write would do for a copy that does not own it.
Value OwnCopy(const Value& source) {
    Value copy = source;
    ScriptValue* raw = copy.Raw();
    if (raw->Is(ValueKind::Array) && raw->arr && raw->arr->refCount > 1) {
        ScriptArray* duplicate = ScriptArray_Duplicate(raw->arr, raw);
        ScriptValue_Free(raw);
        raw->arr = duplicate;
    }
    return copy;
}
int32_t Length(const Scope& s, const Value& array) {
    return s.Script(wql_Script_array_length, {array}).Int();
}
}  // namespace

// ---- Creation and dimensions ----

WQ_SCRIPT(wql_Script_array_init) {
    CheckArguments(s, {{2, Want::CountWithin, 1, 2, "array_init"}});
    if (s.ArgCount() == 1) {
        Value length = s.Arg(0);
        CheckArguments(s,
                       {{4, Want::Natural, {length}, "array_init(...): `length` must be natural number."}});
        s.Line(5);
        // Writing the last element makes the row; with no element to write the result stays 0.
        Value result = 0;
        int32_t last = (length - 1).Int();
        if (last >= 0) result.Set(last, 0);
        return s.Return(result);
    }
    if (s.ArgCount() == 2) {
        Value height = s.Arg(0), length = s.Arg(1);
        CheckArguments(s,
                       {
                           {8, Want::Natural, {height}, "array_init(...): `height` must be natural number."},
                           {9, Want::Natural, {length}, "array_init(...): `length` must be natural number."},
                       });
        s.Line(10);
        // Row i, column length - 1 of each row; a row without elements has nothing to write.
        Value result = 0;
        Value column = length - 1;
        for (Value i = 0; Lt(i, height) && Ge(column, 0); i++)
            result.Set(i.Int(), column.Int(), 0);
        return s.Return(result);
    }
}

WQ_SCRIPT(wql_Script_array_length) {
    s.Line(2);
    Value array = s.Arg(0);
    Value height = s.ArgCount() == 2 ? s.Arg(1) : Value(0);
    CheckArguments(s, {
                          {3, Want::Array, {array}, "array_length(...): `array` must be array."},
                          {4, Want::Natural, {height}, "array_length(...): `height` must be natural number."},
                      });
    s.Line(5);
    return s.Return(s.Call(fn::array_length_2d, {array, height}));
}

WQ_SCRIPT(wql_Script_array_height) {
    Value array = s.Arg(0);
    CheckArguments(s, {{2, Want::Array, {array}, "array_height(...): `array` must be array."}});
    s.Line(3);
    return s.Return(s.Call(fn::array_height_2d, {array}));
}

// ---- Insertion and characters ----

WQ_SCRIPT(wql_Script_array_insert) {
    s.Line(2);
    Value array = s.Arg(0), position = s.Arg(1), value = s.Arg(2);
    CheckArguments(
        s, {
               {3, Want::Array1DByScript, {array}, "array_insert(...): Array must be provided"},
               {4, Want::WholeFromZero, {position}, "array_insert(...): `position` must be positive integer"},
           });
    s.Line(5);
    Value length = s.Script(wql_Script_array_length, {array});
    Value result = Zeros(s, length);
    for (Value i = 0; Le(i, length); i++) {
        s.Line(8);
        if (Eq(i, position))
            result.Set(i.Int(), value);
        else if (Lt(i, position))
            result.Set(i.Int(), s.Call(fn::array_get, {array, i}));
        else
            result.Set(i.Int(), s.Call(fn::array_get, {array, i - 1}));
    }
    s.Line(14);
    return s.Return(result);
}

WQ_SCRIPT(wql_Script_array_string) {
    Value text = s.Arg(0);
    CheckArguments(s, {{2, Want::String, {text}, "array_string(...): `string` must be string."}});
    s.Line(3);
    Value length = s.Call(fn::string_length, {text});
    Value result = Zeros(s, length);
    for (int32_t i = 0; Lt(Value(i), length); ++i) {
        s.Line(6);
        result.Set(i, s.Call(fn::string_char_at, {text, i + 1}));
    }
    s.Line(8);
    return s.Return(result);
}

// ---- Copies, comparisons and searches ----

WQ_SCRIPT(wql_Script_array_copy) {
    Value array = s.Arg(0);
    CheckArguments(s, {{2, Want::Array, {array}, "array_copy(...): `array` must be array."}});
    s.Line(3);
    Value copy = 0;
    int32_t height = s.Call(fn::array_height_2d, {array}).Int();
    for (int32_t i = 0; i < height; ++i) {
        s.Line(5);
        int32_t n = s.Call(fn::array_length_2d, {array, i}).Int();
        if (n == 0) continue;
        // The first write makes the row at its full length.
        copy.Set(i, n - 1, 0);
        for (int32_t j = 0; j < n; ++j)
            copy.Set(i, j, s.Call(fn::array_get_2D, {array, i, j}));
    }
    s.Line(10);
    return s.Return(copy);
}

WQ_SCRIPT(wql_Script_array_at) {
    CheckArguments(s, {{2, Want::CountWithin, 2, 3, "array_at"}});
    Value array = s.Arg(0);
    if (s.ArgCount() == 2) {
        Value index = s.Arg(1);
        CheckArguments(s, {
                              {4, Want::Array, {array}, "array_at(...): `array` must be array."},
                              {5, Want::Natural, {index}, "array_at(...): `index` must be natural number."},
                          });
        s.Line(6);
        return s.Return(s.Call(fn::array_get, {array, index}));
    }
    if (s.ArgCount() == 3) {
        Value height = s.Arg(1), index = s.Arg(2);
        CheckArguments(s, {
                              {8, Want::Array, {array}, "array_at(...): `array` must be array."},
                              {9, Want::Natural, {height}, "array_at(...): `height` must be natural number."},
                              {10, Want::Natural, {index}, "array_at(...): `index` must be natural number."},
                          });
        s.Line(11);
        return s.Return(s.Call(fn::array_get_2D, {array, height, index}));
    }
}

WQ_SCRIPT(wql_Script_array_equal) {
    Value a = s.Arg(0), b = s.Arg(1);
    CheckArguments(s, {{2, Want::Array, {a, b}, "array_equal(...): `array1` and `array2` must be arrays."}});
    s.Line(3);
    int32_t height = s.Call(fn::array_height_2d, {a}).Int();
    if (height != s.Call(fn::array_height_2d, {b}).Int()) return s.Return(0);
    s.Line(5);
    for (int32_t i = 0; i < height; ++i)
        if (Ne(s.Call(fn::array_length_2d, {a, i}), s.Call(fn::array_length_2d, {b, i}))) return s.Return(0);
    s.Line(8);
    for (int32_t i = 0; i < height; ++i) {
        int32_t n = s.Call(fn::array_length_2d, {a, i}).Int();
        for (int32_t j = 0; j < n; ++j)
            if (Ne(s.Call(fn::array_get_2D, {a, i, j}), s.Call(fn::array_get_2D, {b, i, j})))
                return s.Return(0);
    }
    s.Line(12);
    return s.Return(1);
}

WQ_SCRIPT(wql_Script_array_find) {
    Value array = s.Arg(0), value = s.Arg(1);
    CheckArguments(s, {
                          {2, Want::CountWithinJoined, 2, 3, "array_find"},
                          {3, Want::Array1D, {array}, "array_find(...): 1D array must be provided."},
                      });
    Value nth = 1;
    if (s.ArgCount() == 3) {
        nth = s.Arg(2);
        CheckArguments(s, {{5,
                            Want::NaturalAboveZero,
                            {nth},
                            "array_find(...): `nth` must be natural number greater than 0."}});
    }
    s.Line(7);
    int32_t n = s.Call(fn::array_length_1d, {array}).Int();
    for (int32_t i = 0; i < n; ++i) {
        if (!Eq(s.Call(fn::array_get, {array, i}), value)) continue;
        s.Line(9);
        nth -= 1;
        if (Eq(nth, 0)) return s.Return(i);
    }
    s.Line(12);
    return s.Return(-1);
}

namespace {
// The number of elements, over all rows, that equal `value`; with `stopAtFirst`, 1 at the first.
int32_t CountEqual(const Scope& s, const Value& array, const Value& value, bool stopAtFirst) {
    int32_t count = 0;
    int32_t height = s.Call(fn::array_height_2d, {array}).Int();
    for (int32_t i = 0; i < height; ++i) {
        int32_t n = s.Call(fn::array_length_2d, {array, i}).Int();
        for (int32_t j = 0; j < n; ++j) {
            if (!Eq(s.Call(fn::array_get_2D, {array, i, j}), value)) continue;
            ++count;
            if (stopAtFirst) return count;
        }
    }
    return count;
}
}  // namespace

WQ_SCRIPT(wql_Script_array_count) {
    Value array = s.Arg(0), value = s.Arg(1);
    CheckArguments(s, {{2, Want::Array, {array}, "array_count(...): Array must be provided."}});
    s.Line(3);
    return s.Return(CountEqual(s, array, value, false));
}

WQ_SCRIPT(wql_Script_array_exists) {
    Value array = s.Arg(0), value = s.Arg(1);
    CheckArguments(s, {{2, Want::Array, {array}, "array_exists(...): Array must be provided."}});
    s.Line(3);
    return s.Return(CountEqual(s, array, value, true));
}

// ---- Building and slicing ----

WQ_SCRIPT(wql_Script_array_create) {
    CheckArguments(s,
                   {{2, Want::SomeArguments, {}, "array_create: At least one argument must be provided."}});
    s.Line(3);
    Value result = Zeros(s, s.ArgCount());
    for (int i = 0; i < s.ArgCount(); ++i)
        result.Set(i, s.Arg(i));
    s.Line(5);
    return s.Return(result);
}

WQ_SCRIPT(wql_Script_array_slice) {
    Value array = s.Arg(0), from = s.Arg(1), to = s.Arg(2);
    CheckArguments(s, {{2, Want::Array1DByScript, {array}, "array_slice(...): `array` must be 1D array."}});
    s.Line(3);
    Value length = s.Script(wql_Script_array_length, {array});
    CheckArguments(
        s, {{4, Want::Natural, {from, to}, "array_slice(...): `from` and `to` must be natural numbers."}});
    s.Line(5);
    Check(
        s, Le(from, to),
        Text(s, {"array_slice(...): `from`/`to` missmatch. `from` must be less than or equal `to`. `from`: ",
                 from, ", `to`: ", to, "."}));
    s.Line(6);
    Check(s, Ge(from, 0) && Le(to, length),
          Text(s, {"array_slice(...): Out of bounds: [", from, " .. ", to, "], `array` is [0 .. ", length,
                   "]."}));
    s.Line(7);
    if (Eq(from, to)) return s.Return(0);
    s.Line(8);
    Value result = Zeros(s, to - from);
    for (Value i = from; Lt(i, to); i++)
        result.Set((i - from).Int(), s.Call(fn::array_get, {array, i}));
    s.Line(10);
    return s.Return(result);
}

WQ_SCRIPT(wql_Script_array_sub) {
    Value array = s.Arg(0), height = s.Arg(1);
    CheckArguments(s, {
                          {2, Want::Array, {array}, "array_sub(...): `array` must be array."},
                          {3, Want::Natural, {height}, "array_sub(...): `height` must be natural number."},
                      });
    s.Line(4);
    int32_t n = s.Call(fn::array_length_2d, {array, height}).Int();
    Value result = Zeros(s, n);
    for (int32_t i = 0; i < n; ++i)
        result.Set(i, s.Call(fn::array_get_2D, {array, height, i}));
    s.Line(7);
    return s.Return(result);
}

WQ_SCRIPT(wql_Script_array_reverse) {
    Value array = s.Arg(0);
    CheckArguments(s, {{2, Want::Array, {array}, "array_reverse(...): `array` must be array."}});
    s.Line(3);
    array = s.Script(wql_Script_array_copy, {array});
    s.Line(4);
    int32_t n = Length(s, array);
    Value result = Zeros(s, n);
    for (int32_t i = 0; i < n; ++i)
        result.Set(i, s.Call(fn::array_get, {array, n - 1 - i}));
    s.Line(7);
    return s.Return(result);
}

WQ_SCRIPT(wql_Script_array_append) {
    CheckArguments(s, {{2, Want::CountWithinJoined, 2, 3, "array_append"}});
    // The script's own copy: the caller's array keeps its elements.
    Value array = OwnCopy(s.Arg(0));
    if (s.ArgCount() == 2) {
        Value value = s.Arg(1);
        CheckArguments(s, {
                              {4, Want::Array, {array}, "array_append(...): `array` must be array."},
                              {5, Want::OneRowByScript, {array}, "array_append(...): `array` must be 1D"},
                          });
        s.Line(6);
        array.Set(Length(s, array), value);
        return s.Return(array);
    }
    if (s.ArgCount() == 3) {
        Value height = s.Arg(1), value = s.Arg(2);
        CheckArguments(
            s, {
                   {9, Want::Array, {array}, "array_append(...): `array` must be array."},
                   {10, Want::Natural, {height}, "array_append(...): `height` must be natural number."},
               });
        s.Line(11);
        int32_t row = height.Int();
        array.Set(row, s.Script(wql_Script_array_length, {array, height}).Int(), value);
        return s.Return(array);
    }
}

// ---- Splitting and flattening ----

WQ_SCRIPT(wql_Script_array_split) {
    s.Line(2);
    Value text = s.Call(fn::string, {s.Arg(0)});
    Value delimiter = s.Call(fn::string, {s.Arg(1)});
    s.Line(4);
    Value result = Zeros(s, s.Call(fn::string_count, {delimiter, text}));
    int32_t next = 0;
    Value piece = "";
    int32_t n = s.Call(fn::string_length, {text}).Int();
    for (int32_t i = 1; i <= n + 1; ++i) {
        s.Line(9);
        Value c = s.Call(fn::string_char_at, {text, i});
        if (Eq(c, delimiter) || Eq(c, "")) {
            result.Set(next++, piece);
            piece = "";
        } else {
            piece = piece + c;
        }
    }
    s.Line(16);
    return s.Return(result);
}

WQ_SCRIPT(wql_Script_array_expand) {
    Value array = s.Arg(0);
    Value deep = s.ArgCount() == 2 ? s.Arg(1) : Value(-1);
    CheckArguments(
        s,
        {
            {2, Want::CountWithinJoined, 1, 2, "array_expand"},
            {3,
             Want::Array1D,
             {array},
             "array_expand(...): `array` must be 1D array. Only 1D arrays can be expanded."},
            {4, Want::WholeFromMinusOne, {deep}, "array_expand(...): `deep` must be natural number or -1."},
        });
    s.Line(5);
    int32_t n = s.Call(fn::array_length_1d, {array}).Int();
    Value result = 0;
    int32_t offset = 0;
    for (int32_t i = 0; i < n; ++i) {
        s.Line(8);
        Value element = s.Call(fn::array_get, {array, i});
        int32_t p = i + offset;
        if (IsArray(s, element) && (Eq(deep, -1) || Gt(deep, 0))) {
            // A positive depth is spent for the rest of this level once a nested array uses it.
            if (!Eq(deep, -1)) deep -= 1;
            s.Line(11);
            Value inner = s.Script(wql_Script_array_expand, {element, deep});
            int32_t m = s.Call(fn::array_length_1d, {inner}).Int();
            for (int32_t k = 0; k < m; ++k)
                result.Set(p + k, s.Call(fn::array_get, {inner, k}));
            offset += m - 1;
        } else {
            s.Line(16);
            result.Set(p, element);
        }
    }
    s.Line(19);
    return s.Return(result);
}
