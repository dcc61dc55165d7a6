#version 330 core
layout(std140, row_major) uniform Matrices { mat4 kv_Matrices[5]; };
in vec2 a_POSITION0;
in vec4 a_COLOR0;
in vec2 a_TEXCOORD0;
out vec4 v_colour;
out vec2 v_uv;
void main()
{
    gl_Position = vec4(a_POSITION0, 0.0, 1.0) * kv_Matrices[4];
    v_colour = a_COLOR0;
    v_uv = a_TEXCOORD0;
}
