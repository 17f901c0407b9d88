// The scene's point lights on a surface (included inside #ifdef FRAGMENT; the including shader declares
// `uniform int _LightCount`, `uniform vec4 _LightPosition[8]` (xyz, w = range) and `uniform vec4 _LightColor[8]`).

// Bright near the light, exactly 0 at its range (the same curve as Light::Attenuation).
float Attenuation(float distance, float range) {
    float x = clamp(distance / max(range, 1e-4), 0.0, 1.0);
    float window = (1.0 - x * x) * (1.0 - x * x);
    return window / (1.0 + 25.0 * x * x);
}

// The light of every point light falling on a point with the unit normal `n` (Lambert).
vec3 PointLights(vec3 position, vec3 n) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < _LightCount; ++i) {
        vec3 toLight = _LightPosition[i].xyz - position;
        float d = length(toLight);
        light += _LightColor[i].rgb * max(dot(n, toLight / max(d, 1e-4)), 0.0) * Attenuation(d, _LightPosition[i].w);
    }
    return light;
}
