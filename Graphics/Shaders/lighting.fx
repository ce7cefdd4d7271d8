// The lighting pass: the finished scene, lit by one light that hangs
// lightPos.z units above the picture at (lightPos.x, lightPos.y).
//
// Brightness = global ambient + ambient + diffuse x incidence x attenuation,
// where the incidence leans with the slopes of the height map (relief, which
// vanishes straight under the light) and the attenuation is
// 1 / (1 + k0 d + k1 d^2 / 1000) for a distance d in world units. With the
// start values the pixel under the light keeps its colour exactly. The
// picture comes out opaque, which no alpha test could cut.
technique Technique0
pass P0
sampler texture0 linear clamp
sampler texture1 linear clamp
sampler heightMap linear wrap
specialise lightType normalMapping
alphatest off
vertex
uniform mat4 worldViewProj;
uniform mat4 worldView;
uniform vec4 lightPos;
uniform vec4 ambientColor;
uniform vec4 diffuseColor;
uniform vec4 globalAmbientColor;
uniform vec4 distanceAttenuationCoeff;
out vec2 uv;
out vec3 viewPosition;
// What is the same for every pixel, read once a vertex and handed on flat:
// a software renderer pays for each parameter read in every pixel.
flat out vec2 lightXY;
flat out float lightHeight;
flat out vec3 ambient;
flat out vec3 diffuse;
flat out vec2 attenuationCoeff;
vec4 project() {
    uv = inTexCoord;
    viewPosition = (worldView * vec4(inPosition, 1.0)).xyz;
    lightXY = lightPos.xy;
    lightHeight = max(abs(lightPos.z), 1.0);
    ambient = globalAmbientColor.rgb + ambientColor.rgb;
    diffuse = diffuseColor.rgb;
    attenuationCoeff = distanceAttenuationCoeff.xy;
    return worldViewProj * vec4(inPosition, 1.0);
}
end
fragment
uniform sampler2D texture0;
uniform sampler2D texture1;
uniform sampler2D heightMap;
uniform vec4 camPos;
uniform bool normalMapping;
uniform vec4 lightDir;
uniform int lightType;
uniform vec4 specularColor;
uniform float spotLightInnerAngle;
uniform float spotLightOuterAngle;
uniform float spotLightFallOff;
in vec2 uv;
in vec3 viewPosition;
flat in vec2 lightXY;
flat in float lightHeight;
flat in vec3 ambient;
flat in vec3 diffuse;
flat in vec2 attenuationCoeff;

const float kRelief = 6.0;
// The height map repeats every this many world units.
const float kHeightMapTile = 256.0;

vec4 shade() {
    vec3 scene = texture(texture0, uv).rgb;
    // The view only moves the camera along z, so x and y are world units.
    vec2 toLight = lightXY - viewPosition.xy;
    float d = length(toLight);
    vec3 l = normalize(vec3(toLight, lightHeight));
    float attenuation =
        1.0 / (1.0 + attenuationCoeff.x * d + attenuationCoeff.y * d * d * 0.001);
    if (lightType == 1) {
        l = normalize(-lightDir.xyz);
        l.z = abs(l.z);
        attenuation = 1.0;
    }
    float incidence = l.z;
    if (normalMapping) {
        // The slope from how the height changes between neighbouring pixels.
        float h = texture(heightMap, viewPosition.xy / kHeightMapTile).r;
        vec2 slope = vec2(dFdx(h), -qf_dFdyDown(h)) * kRelief;
        incidence -= dot(slope, l.xy);
    }
    if (lightType == 2) {
        float cosAngle = dot(normalize(vec3(-toLight, -lightHeight)),
                             normalize(lightDir.xyz));
        float inner = cos(radians(spotLightInnerAngle));
        float outer = cos(radians(spotLightOuterAngle));
        attenuation *= pow(clamp((cosAngle - outer) / max(inner - outer, 0.0001), 0.0, 1.0),
                           spotLightFallOff);
    }
    vec3 light = ambient + diffuse * max(incidence, 0.0) * attenuation;
    return vec4(scene * light, 1.0);
}
end
