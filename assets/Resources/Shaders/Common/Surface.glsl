// What the fragment stages of the surface shaders share (included inside #ifdef FRAGMENT; the including
// shader declares `uniform vec4 _FogParams`).

// The mip level the footprint asks for: the camera is drawn at the pixelation's block grid, so one pixel
// is one block, and a texel of that level is the average of the picture under the block. A sharper level
// would sample a point of the picture instead, so that a thin stroke of a card's index vanishes or jumps
// as the card moves over the grid.
const float MIP_BIAS = 0.0;

// The share of fog colour at a distance from the camera, 0 = none: the curve of RenderSettings::FogAmount.
// _FogParams: x = 0 off, 1 linear, 2 exponential; y, z = linear start and end; w = exponential density.
float FogAmount(float distance) {
    if (_FogParams.x < 0.5) return 0.0;
    if (_FogParams.x < 1.5) return clamp((distance - _FogParams.y) / max(_FogParams.z - _FogParams.y, 1e-4), 0.0, 1.0);
    return clamp(1.0 - exp(-_FogParams.w * distance), 0.0, 1.0);
}
