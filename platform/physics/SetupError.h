#pragma once
// Messages for physics and vehicle set-up mistakes (a negative mass, a wheel of radius 0...),
// in one form: "<object path>: <Component>.<field>: <message>".
#include <string>

namespace engine {

class Component;
class GameObject;

/// "Root/Child/Name" path of an object.
std::string objectPath(const GameObject* object);
/// "<Component>.<field>: <message>", what validate() returns (the scene loader adds the place).
std::string fieldError(const Component& component, const std::string& field, const std::string& message);
/// A number as people write it ("-5", "0.25").
std::string formatNumber(float value);
/// fieldError prefixed with the object's path, for exceptions thrown at run time.
std::string setupError(const Component& component, const std::string& field, const std::string& message);

}  // namespace engine
