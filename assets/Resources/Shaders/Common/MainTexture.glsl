// The picture a sprite shader samples (included inside #ifdef FRAGMENT): a plain texture, or, built with
// TEXTURE_ARRAY defined, one layer of an array texture, the layer arriving from the vertex (see
// Common/WorldVertex.glsl). The renderer draws sprites whose pictures share an array that way, many in one
// draw; a layer samples exactly as its picture alone would.
#ifdef TEXTURE_ARRAY
uniform sampler2DArray _MainTex;
flat in float vLayer;
vec4 MainTexture(vec2 uv, float bias) { return texture(_MainTex, vec3(uv, vLayer), bias); }
#else
uniform sampler2D _MainTex;
vec4 MainTexture(vec2 uv, float bias) { return texture(_MainTex, uv, bias); }
#endif
