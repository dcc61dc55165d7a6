// Chain fixtures that collide from both sides. Box2D 2.4 made chains
// one-sided: a body on the side the points' order puts behind the chain
// passes through it, so a ground drawn right to left lets everything fall.
// Games expect a chain to hold from either side, as an edge does.
#pragma once

// Installs our contacts for chain children against circles and polygons in
// the library's contact table (once per process; later calls do nothing).
// Each child edge is turned to face the other shape before the library's
// own one-sided test, so the smoothing over the chain's joints holds on
// both sides.
void Physics_InstallTwoSidedChains();
