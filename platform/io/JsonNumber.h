#pragma once
// Numbers of the JSON files the game reads. JSON holds a number as a double or a 64-bit integer;
// narrowing one that does not fit to a float or an int is undefined, or turns it into infinity
// that nothing downstream expects. These refuse it instead, with a reason the caller puts after
// the file and the field it was reading.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

/// What is wrong with `j` as a float ("expected a number, got a string", "1e+39 is out of the
/// float range"), or empty with `out` set to it. For readers with an error type of their own.
std::string readJsonFloat(const nlohmann::json& j, float& out);

/// What is wrong with `j` as an int (not a whole number, or beyond the int range), or empty with
/// `out` set to it.
std::string readJsonInt(const nlohmann::json& j, int& out);

/// `j` as a float; throws std::runtime_error with the reason of readJsonFloat.
float floatFromJson(const nlohmann::json& j);

/// `j` as an int; throws std::runtime_error with the reason of readJsonInt.
int intFromJson(const nlohmann::json& j);

/// A value for a message: scalars as written (cut short), arrays and objects by kind and size only
/// (printing a deeply nested value would overflow the stack, and a long one would flood the log).
std::string describeJson(const nlohmann::json& j);

}  // namespace engine
