// Object quads: textured sprites in world space, many in one draw.
//
// Their textures live in texture pages: each vertex brings its texture's
// slot, and the sprite's own coordinates are read at that slot of the page
// as a clamp-to-edge sampler would read the texture alone.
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
uniform bool fade;
uniform float percent;
out vec2 uv;
flat out vec3 slot;
// The fade, handed on flat: every pixel reads it alike.
flat out int fading;
flat out float opacity;
vec4 project() {
    uv = inTexCoord;
    slot = inSlot;
    fading = fade ? 1 : 0;
    opacity = clamp(percent, 0.0, 1.0);
    return viewProj * vec4(inPosition, 1.0);
}
end
fragment
uniform sampler2DArray texture0;
in vec2 uv;
flat in vec3 slot;
flat in int fading;
flat in float opacity;
vec4 shade() {
    vec4 c = texture(texture0, qf_PageClamp(uv, slot));
    if (fading != 0) {
        c.a *= opacity;
    } else if (qf_AlphaCut(c.a)) {
        discard;
    }
    return c;
}
end
