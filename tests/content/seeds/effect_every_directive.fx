// Every directive of an effect file, two techniques, two passes.
technique Technique0
pass P0
sampler texture0 point wrap
sampler texture1 linear clamp
alphatest on
specialise mode flip
vertex
uniform mat4 viewProj;
uniform int mode, other;
uniform float weights[4];
vec4 project() { return viewProj * vec4(inPosition, 1.0); }
end
fragment
uniform bool flip;
uniform sampler2D texture0;
vec4 shade() { return flip ? vec4(1.0) : vec4(0.0); }
end
pass P1
vertex
vec4 project() { return vec4(inPosition, 1.0); }
end
fragment
vec4 shade() { return vec4(qf_dFdyDown(1.0)); }
end
technique Other
pass
vertex
vec4 project() { return vec4(0.0); }
end
fragment
vec4 shade() { return vec4(0.0); }
end
