/*
 * Compiles a vertex and a fragment shader, links them into one program and sets that program's
 * uniforms by name. The constructor either ends with a linked program or throws with the driver's
 * log. Every set() defined here gets its slot from location(), which asks GL once per name and
 * then answers from a map. The glUniform calls write to whichever program is current, so use() has
 * to come before set().
 */
#include "platform/window/GLShader.h"

#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/window/GLHeaders.h"

namespace engine {

namespace {

GLuint compile(GLenum kind, const char* source, const std::string& name) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The extra byte stays zero, so the log is a terminated string even when GL reports a length
    // of 0.
    std::vector<char> log(static_cast<size_t>(length) + 1);
    glGetShaderInfoLog(s, length, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log.data());
  }
  return s;
}

}  // namespace

GLShader::GLShader(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // An attached shader is only marked for deletion here; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length) + 1);
    glGetProgramInfoLog(program_, length, nullptr, log.data());
    // The destructor does not run when a constructor throws, so the program has to be released
    // here.
    glDeleteProgram(program_);
    throw std::runtime_error("shader " + name + " does not link: " + log.data());
  }
}

GLShader::~GLShader() {
  if (program_) glDeleteProgram(program_);
}

void GLShader::use() const { glUseProgram(program_); }

int GLShader::location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(program_, name);
  // A result of -1 is stored too, so a missing uniform is not queried again.
  locations_.emplace(name, loc);
  return loc;
}

void GLShader::set(const char* name, int v) { glUniform1i(location(name), v); }
void GLShader::set(const char* name, float v) { glUniform1f(location(name), v); }
void GLShader::set(const char* name, const Vector2& v) { glUniform2f(location(name), v.x, v.y); }
void GLShader::set(const char* name, const Vector3& v) { glUniform3f(location(name), v.x, v.y, v.z); }
void GLShader::set(const char* name, const Vector4& v) { glUniform4f(location(name), v.x, v.y, v.z, v.w); }
void GLShader::set(const char* name, const Matrix4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m)); }
void GLShader::set(const char* name, const glm::mat3& m) {
  glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
