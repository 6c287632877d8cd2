#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <string>
#include <unordered_map>

#include "platform/math/Math.h"

namespace engine {

class GLShader {
 public:
  /// Compiles and links; throws std::runtime_error with the compiler's log and `name`.
  GLShader(const std::string& name, const char* vertexSource, const char* fragmentSource);
  ~GLShader();
  GLShader(const GLShader&) = delete;
  GLShader& operator=(const GLShader&) = delete;

  void use() const;
  unsigned id() const { return program_; }
  /// -1 when the program has no such active uniform (setting it is then a no-op).
  int location(const char* name);

  void set(const char* name, int v);
  void set(const char* name, float v);
  void set(const char* name, const Vector2& v);
  void set(const char* name, const Vector3& v);
  void set(const char* name, const Vector4& v);
  void set(const char* name, const Color& c) { set(name, Vector4(c.r, c.g, c.b, c.a)); }
  void set(const char* name, const Matrix4& m);
  void set(const char* name, const glm::mat3& m);

 private:
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
