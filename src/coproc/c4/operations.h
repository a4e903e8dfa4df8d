#pragma once

// What the C4's commands do. Each takes its arguments from the page and leaves its results there.
namespace vorlen::c4 {

// arithmetic.cpp
void ScaleByReciprocal();
void SetVectorLength();
void PolarToPixels();
void PolarToFixedPoint();
void MeasureDistance();
void MeasureAngle();
void Multiply();
void SumBytes();
void Square();

// sprite_table.cpp
void BuildC4Oam();

// images.cpp
/// `rowGap` bytes are left blank after each row of tiles.
void ScaleRotateC4Image(unsigned rowGap);
void DisintegrateC4Image();
void WaveC4Bitplanes();

// geometry.cpp
void ProjectC4Lines();
void ClearC4Wireframe();
void DrawC4Wireframe();
void TransformC4Coordinates();

// trapezoid.cpp
void BuildC4TrapezoidEdges();

} // namespace vorlen::c4
