#pragma once
// Floats in JSON text, which holds numbers as decimals read back as doubles. Written in the
// shortest form that reads back as the same float (0.1f as "0.1"); read back with the rounding
// a float gets, so every finite float survives a write and a read, the largest included.
namespace engine {

/// The double to hand to the JSON writer for `value`: the shortest decimal that reads back as
/// `value`, as a double.
double jsonNumberForFloat(float value);

/// `number` rounded to a float, when it is within float range: the shortest text of ±FLT_MAX
/// is a hair above FLT_MAX as a double and still rounds to it. False (and `out` unchanged)
/// for a number that would become infinity, and for NaN.
bool floatFromJsonNumber(double number, float& out);

}  // namespace engine
