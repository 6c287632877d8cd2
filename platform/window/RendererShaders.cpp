#include "platform/window/RendererShaders.h"

namespace engine::shaders {

// Lit or unlit surfaces: texture with offset and tiling, a sun with a shadow map, hemisphere
// ambient, a soft highlight, and fog by distance. Compiled per variant, with these defined
// after the version line: QUALITY (0, 1, 2), SHADOW_TAPS (0 none, 1 one filtered lookup, 4 a
// 2x2 filter of them), FOG_MODE (0 off, 1 linear, 2 exponential, 3 exponential squared), LIT
// (0, 1) and TEXTURED (0: the material's colour alone, with no lookup of a white texture).
// They are compile-time choices rather than uniforms because a software rasteriser runs both
// sides of a branch on every pixel: a uniform that picks one shadow filter pays for all of them.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;  // xy scale, zw offset
uniform int uUvMode;        // 0 mesh, 1 metres of the piece, 2 road (see Material::Mapping)
uniform vec3 uObjectScale;  // the piece's scale, to measure it in metres
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
#if SHADOW_TAPS > 0
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec4 vLight;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vec2 uv = aUV;
  if (uUvMode > 0) {
    vec3 p = aPosition * uObjectScale;
    vec3 n = abs(aNormal);
    if (n.y >= n.x && n.y >= n.z) uv = uUvMode == 2 ? vec2(aPosition.x + 0.5, p.z) : p.xz;
    else if (n.x >= n.z) uv = p.zy;
    else uv = p.xy;
  }
  vUV = uv * uUvTransform.xy + uUvTransform.zw;
#if SHADOW_TAPS > 0
  // Looking the shadow up a little off the surface keeps it from shadowing itself.
  vLight = uLightViewProj * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uSmoothness;
uniform float uSpecularPower;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end

#if SHADOW_TAPS > 0
in vec4 vLight;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
float sunVisibility() {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  float ref = p.z - 0.0008;
#if SHADOW_TAPS == 1
  float lit = texture(uShadowMap, vec3(p.xy, ref));
#else
  vec2 d = vec2(0.5 * uShadowTexel);
  float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), ref)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), ref)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), ref)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), ref)));
#endif
  // Fade the shadow out towards the edge of the map instead of cutting it off; nothing beyond
  // the map (or beyond its far side) is shadowed.
  float edge = smoothstep(0.0, 0.08, min(min(p.x, 1.0 - p.x), min(p.y, 1.0 - p.y))) * step(p.z, 0.9999);
  return mix(1.0, lit, edge * uShadowStrength);
}
#endif

float fogFactor() {
#if FOG_MODE == 0
  return 1.0;
#else
  float d = length(vWorld - uCameraPosition);
#if FOG_MODE == 1
  return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
#elif FOG_MODE == 2
  return exp(-uFogParams.x * d);
#else
  float k = uFogParams.x * d;
  return exp(-k * k);
#endif
#endif
}

void main() {
#if TEXTURED
  vec4 albedo = texture(uTexture, vUV) * uColor;
#else
  vec4 albedo = uColor;
#endif
  vec3 colour = albedo.rgb;
#if LIT
  vec3 n = normalize(vNormal);
  vec3 l = -normalize(uSunDirection);
  float diffuse = max(dot(n, l), 0.0);
  // Light from the sky above, less from the ground below. Faces turned down (the top of a
  // loop, the underside of a bridge) also get what the lit ground throws back up, or they read
  // as black with no sun on them.
  float down = max(-n.y, 0.0);
  vec3 ambient = uAmbient * (0.68 + 0.32 * n.y) + (uAmbient * 0.3 + uSunColor * (0.4 * max(l.y, 0.0))) * down;
#if SHADOW_TAPS > 0
  float visible = sunVisibility();
#else
  float visible = 1.0;
#endif
#if QUALITY > 0
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 h = normalize(l + v);
  float highlight = pow(max(dot(n, h), 0.0), uSpecularPower) * uSmoothness * 0.5 * step(0.0, diffuse);
  // A faint rim of sky light on edges turned away from the viewer keeps dark sides from going flat.
  float edge = 1.0 - max(dot(n, v), 0.0);
  float rim = edge * edge * edge * 0.25;
  colour = albedo.rgb * (ambient + uSunColor * diffuse * visible) + uSunColor * highlight * visible + uAmbient * rim;
#else
  colour = albedo.rgb * (ambient + uSunColor * diffuse * visible);
#endif
#endif
  colour += uEmission;
  colour = mix(uFogColor, colour, fogFactor());
  // A soft shoulder instead of clipping, on the brightest channel so that paint in full sun
  // keeps its hue (orange does not turn yellow). It starts at FogReach::kShoulderStart.
  float peak = max(colour.r, max(colour.g, colour.b));
  if (peak > 0.8) colour *= (0.8 + 0.2 * (1.0 - exp(-(peak - 0.8) / 0.2))) / peak;
  fragColor = vec4(colour, albedo.a);
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// A full-screen triangle at the far plane; the colour comes from the view direction.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The ray to the far plane varies linearly over the screen, so it can be interpolated.
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient and the fog's band come from the ramp (SkyRamp.h); the sun's disc and glow are
// added with the fog's share of them. Powers by multiplication: they cost a software rasteriser
// a few steps per pixel instead of a logarithm and an exponential.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
out vec4 fragColor;
uniform sampler2D uSkyRamp;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
void main() {
  vec3 dir = normalize(vRay);
  vec4 ramp = texture(uSkyRamp, vec2(0.5 + 0.5 * sign(dir.y) * sqrt(abs(dir.y)), 0.5));
  float sun = max(dot(dir, uTowardSun), 0.0);
  float sun2 = sun * sun, sun8 = sun2 * sun2 * sun2 * sun2;
  vec3 glow = uSunColor * (smoothstep(0.9995, 0.9998, sun) * 1.5 + sun8 * sun2 * 0.15);
  fragColor = vec4(min(ramp.rgb + ramp.a * glow, vec3(1.0)), 1.0);
}
)";

// Camera-facing quads with a soft round edge.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSize;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 world = aCentre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aSize;
  vCorner = aCorner * 2.0;
  vColor = aColor;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogParams;
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  float alpha = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  float fog = 1.0;
  float d = length(vWorld - uCameraPosition);
  if (uFogMode == 2) fog = exp(-uFogParams.x * d);
  if (uFogMode == 3) { float k = uFogParams.x * d; fog = exp(-k * k); }
  fragColor = vec4(vColor.rgb, alpha * fog);
}
)";

// The lower qualities' smaller picture drawn over the whole window: a rectangle of two triangles
// listed one by one (six vertices, not a strip), which a software rasteriser recognises as a
// window-aligned rectangle and fills without testing edges. The texture coordinates run 0..1
// over the window, so each pixel samples the picture where a scaled copy would.
const char* const kUpscaleVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
  vUV = corners[gl_VertexID];
  gl_Position = vec4(vUV * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUpscaleFragment = R"(#version 330 core
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uPicture;
void main() { fragColor = texture(uPicture, vUV); }
)";

}  // namespace engine::shaders
