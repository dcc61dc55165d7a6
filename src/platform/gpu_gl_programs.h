// GLSL 330 core sources of the built-in programs of the GL back end.
//
// Matrices are declared row-major and applied to row vectors ([x y z 1] * M),
// so the row-by-row bytes of the matrix buffer are used as they are. The
// uniform blocks keep the byte layouts of the built-in constant buffers:
//   ModelViewProjectionConstantBuffer (vertex slot 0, 192 bytes);
//   VertexMaterialConstantBuffer (vertex slot 1, 16 bytes);
//   LightingConstantBuffer (vertex slot 2, 528 bytes);
//   MaterialConstantBuffer (pixel slot 0, 32 bytes; the fog colour is three
//   scalars so that it sits at byte 4, where a std140 vec3 would go to 16).
// Attributes are named a_<SEMANTIC><index>.
#pragma once

namespace gpu::glsl {

inline constexpr const char* kVertexCommon = R"(#version 330 core
layout(std140, row_major) uniform ModelViewProjectionConstantBuffer {
    mat4 worldmat;
    mat4 worldviewmat;
    mat4 worldviewprojmat;
};
layout(std140) uniform VertexMaterialConstantBuffer {
    int lightingenable;
    int fogenable;
    float fogstart;
    float rcpfogrange;
} vmat;  // named: the pixel block has a fogenable of its own
in vec3 a_POSITION0;
in vec4 a_COLOR0;
out vec4 v_colour;
out float v_fog;
// Fog from the view-space depth: [x y z 1] . third column of world x view.
float FogFactor(vec4 p)
{
    return vmat.fogenable != 0 ? ((p * worldviewmat).z - vmat.fogstart) * vmat.rcpfogrange : 0.0;
}
)";

inline constexpr const char* kColourVertexMain = R"(
void main()
{
    vec4 p = vec4(a_POSITION0, 1.0);
    gl_Position = p * worldviewprojmat;
    v_colour = a_COLOR0;
    v_fog = FogFactor(p);
}
)";

inline constexpr const char* kTexturedVertexMain = R"(
in vec2 a_TEXCOORD0;
out vec2 v_uv;
void main()
{
    vec4 p = vec4(a_POSITION0, 1.0);
    gl_Position = p * worldviewprojmat;
    v_colour = a_COLOR0;
    v_uv = a_TEXCOORD0;
    v_fog = FogFactor(p);
}
)";

// The 3-D program is the textured one reading a normal it does not use.
inline constexpr const char* kNormalInput = "in vec3 a_NORMAL0;\n";

// Eight directional and eight point lights; point lights have a hard range
// and no attenuation.
inline constexpr const char* kLit3DVertexMain = R"(
struct Light {
    vec3 posdir;
    float range;
    vec4 diffusecol;
};
layout(std140) uniform LightingConstantBuffer {
    vec4 ambientcol;
    Light m_dirlights[8];
    Light m_pointlights[8];
};
in vec3 a_NORMAL0;
in vec2 a_TEXCOORD0;
out vec2 v_uv;
void main()
{
    vec4 p = vec4(a_POSITION0, 1.0);
    gl_Position = p * worldviewprojmat;
    vec4 colour = a_COLOR0;
    if (vmat.lightingenable != 0) {
        vec3 n = normalize(a_NORMAL0 * mat3(worldmat));
        vec3 world = (p * worldmat).xyz;
        vec4 diffuse = vec4(0.0);
        for (int i = 0; i < 8; ++i)
            diffuse += max(0.0, dot(-n, m_dirlights[i].posdir)) * m_dirlights[i].diffusecol;
        for (int i = 0; i < 8; ++i) {
            vec3 d = world - m_pointlights[i].posdir;
            float len = length(d);
            // A light exactly at the vertex has no direction: it adds nothing.
            if (len < m_pointlights[i].range && len > 0.0)
                diffuse += max(0.0, dot(-n, d / len)) * m_pointlights[i].diffusecol;
        }
        colour.rgb = min(vec3(1.0), diffuse.rgb * colour.rgb + ambientcol.rgb);
    }
    v_colour = colour;
    v_uv = a_TEXCOORD0;
    v_fog = FogFactor(p);
}
)";

inline constexpr const char* kPixelCommon = R"(#version 330 core
layout(std140) uniform MaterialConstantBuffer {
    int fogenable;
    float fogcol_r;
    float fogcol_g;
    float fogcol_b;
    int alphatestenable;
    float alpharef;
    float pad0;
    float pad1;
};
in vec4 v_colour;
in float v_fog;
out vec4 o_colour;
// Alpha test, then fog (alpha is never fogged).
vec4 Finish(vec4 c)
{
    if (alphatestenable != 0 && c.a <= alpharef) discard;
    if (fogenable != 0) c.rgb = mix(c.rgb, vec3(fogcol_r, fogcol_g, fogcol_b), clamp(v_fog, 0.0, 1.0));
    return c;
}
)";

// The pixel stage while the material block turns both the alpha test and fog
// off: Finish as the block would run it then, without reading the block (a
// software rasteriser runs neither test, nor interpolates the fog factor).
inline constexpr const char* kPixelCommonPlain = R"(#version 330 core
in vec4 v_colour;
out vec4 o_colour;
vec4 Finish(vec4 c) { return c; }
)";

inline constexpr const char* kColourPixelMain = R"(
void main() { o_colour = Finish(v_colour); }
)";

// One textured pixel program serves the textured and both 3-D programs.
inline constexpr const char* kTexturedPixelMain = R"(
uniform sampler2D simpleTexture;
in vec2 v_uv;
void main() { o_colour = Finish(texture(simpleTexture, v_uv) * v_colour); }
)";

}  // namespace gpu::glsl
