#version 330 core
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = vec4(vec3(1.0) - v_colour.rgb, v_colour.a); }
