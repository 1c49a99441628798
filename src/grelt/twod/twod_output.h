// Values at a node of a two-dimensional device for the internal-state
// output: the field and the current densities, from the edges that touch
// the node, each weighted by the length of the edge on the other side (a
// linear interpolation to the node). A node with an edge on one side only
// takes that edge's value when it is a contact, else 0.
#pragma once

struct TwoDimNode;

void TWOfieldAtNode(const TwoDimNode* node, double* ex, double* ey);
// Mobilities are the averages over the elements around the node.
void TWOcurrentsAtNode(const TwoDimNode* node, double* mun, double* mup, double* jnx, double* jny, double* jpx,
                       double* jpy, double* jdx, double* jdy);
