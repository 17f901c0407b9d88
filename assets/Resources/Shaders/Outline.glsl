// An outline drawn as a second material over a mesh: the mesh pushed out along its normals by
// _OutlineWidth metres, its back faces only, in _OutlineColor.
uniform mat4 _ObjectToWorld;
uniform mat3 _NormalMatrix;
uniform mat4 _ViewProj;
uniform vec4 _OutlineColor;
uniform float _OutlineWidth;

#pragma pass
#pragma cull front
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
void main() {
    vec4 world = _ObjectToWorld * vec4(aPosition, 1.0);
    vec3 n = normalize(_NormalMatrix * aNormal);
    gl_Position = _ViewProj * vec4(world.xyz + n * _OutlineWidth, 1.0);
}
#endif
#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = _OutlineColor; }
#endif
