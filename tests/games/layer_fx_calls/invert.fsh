#version 330 core
// Inverts what lies under the filter layer; u_amount 1 inverts fully, 0
// leaves the picture as it is.
uniform sampler2D kv_BaseTexture;
uniform float u_amount;
in vec4 v_colour;
in vec2 v_uv;
out vec4 o_colour;
void main()
{
    vec4 t = texture(kv_BaseTexture, v_uv) * v_colour;
    o_colour = vec4(mix(t.rgb, vec3(1.0) - t.rgb, u_amount), 1.0);
}
