// Object quads: one textured sprite in world space.
//
// "fade" shows the sprite at "percent" (0 to 1) of its opacity, blended
// smoothly; such a sprite is exempt from the alpha test, which this pass
// applies itself to every other sprite.
technique Technique0
pass P0
sampler texture0 linear clamp
alphatest off
vertex
uniform mat4 viewProj;
out vec2 uv;
vec4 project() {
    uv = inTexCoord;
    return viewProj * vec4(inPosition, 1.0);
}
end
fragment
uniform sampler2D texture0;
uniform bool fade;
uniform float percent;
in vec2 uv;
vec4 shade() {
    vec4 c = texture(texture0, uv);
    if (fade) {
        c.a *= clamp(percent, 0.0, 1.0);
    } else if (qf_AlphaCut(c.a)) {
        discard;
    }
    return c;
}
end
