// A built-in that only forwards to a C++ function, in one line of the row table:
//
//   {"draw_line", Bind<GR_Draw_Line>, 4, 0},      // void GR_Draw_Line(float, float, float, float)
//   {"draw_get_alpha", Bind<GR_Draw_GetAlpha>, 0, 0},  // float GR_Draw_GetAlpha()
//
// The bound routine reads argument i with the getter of parameter i's type (bool QZGB, int32_t
// QZGI32, uint32_t QZGU32, int64_t QZGI64, double QZGR, float QZGF, const char* QZGS), so a wrong
// kind reports exactly what a hand-written routine reports; the arguments are read left to right.
// A number or bool answer becomes a real, a const char* answer a new string (null: ""), void
// leaves the result undefined. Reached with fewer arguments than the function takes, it does
// nothing (the neutral answer of the built-ins registered with a fixed count).
//
// Write a routine by hand (BUILTIN) as soon as there is more than reading, calling and answering:
// a check, a conversion of its own, a default, an error text. Only Function_*.cpp files include
// this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"

namespace builtin_bind {

template <typename T>
inline constexpr bool kNoGetter = false;

template <typename T>
inline T Get(ScriptValue* args, int i) {
    if constexpr (std::is_same_v<T, bool>)
        return QZGB(args, i);
    else if constexpr (std::is_same_v<T, int32_t>)
        return QZGI32(args, i);
    else if constexpr (std::is_same_v<T, uint32_t>)
        return QZGU32(args, i);
    else if constexpr (std::is_same_v<T, int64_t>)
        return QZGI64(args, i);
    else if constexpr (std::is_same_v<T, double>)
        return QZGR(args, i);
    else if constexpr (std::is_same_v<T, float>)
        return QZGF(args, i);
    else if constexpr (std::is_same_v<T, const char*>)
        return QZGS(args, i);
    else
        static_assert(kNoGetter<T>, "no argument getter for this parameter type: write the routine by hand");
}

template <typename R>
inline void Put(ScriptValue* result, R value) {
    if constexpr (std::is_same_v<R, const char*>) {
        Result_SetString(result, value);
    } else if constexpr (std::is_arithmetic_v<R>) {
        ScriptValue_Release(result);
        ScriptValue_MakeReal(result, static_cast<double>(value));
    } else {
        static_assert(kNoGetter<R>, "no result writer for this return type: write the routine by hand");
    }
}

// The read arguments, initialised in a braced list so that they are read left to right.
template <size_t I, typename T>
struct Slot {
    T value;
};
template <typename Indices, typename... A>
struct Pack;
template <size_t... I, typename... A>
struct Pack<std::index_sequence<I...>, A...> : Slot<I, A>... {};

template <auto F>
struct Bound;
template <typename R, typename... A, R (*F)(A...)>
struct Bound<F> {
    template <size_t... I>
    static void Call(ScriptValue* result, [[maybe_unused]] ScriptValue* args, std::index_sequence<I...>) {
        [[maybe_unused]] Pack<std::index_sequence<I...>, std::decay_t<A>...> read{
            {Get<std::decay_t<A>>(args, static_cast<int>(I))}...};
        if constexpr (std::is_void_v<R>)
            F(static_cast<Slot<I, std::decay_t<A>>&>(read).value...);
        else
            Put<R>(result, F(static_cast<Slot<I, std::decay_t<A>>&>(read).value...));
    }
    static void Routine(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
        if (argc < static_cast<int>(sizeof...(A))) return;
        Call(result, args, std::index_sequence_for<A...>{});
    }
};

}  // namespace builtin_bind

// The routine that forwards to F (a plain function, not an overload set).
template <auto F>
inline constexpr BuiltinRoutine Bind = &builtin_bind::Bound<F>::Routine;
