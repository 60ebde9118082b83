#pragma once
// The transcendental functions game logic uses, the same to the last bit on every build. The C
// library's sinf, atan2f or powf differ between libraries in the last bit for some inputs, and a
// last bit in a walker's heading or a tween grows into another game: these are worked out in
// double precision with only additions, multiplications, divisions and square roots (which IEEE
// rounds the same everywhere), then rounded once to float. Close to correctly rounded; identical
// on every build whatever the library.
//
// Also the few glm helpers that call sin, cos or acos inside (angleAxis, slerp, rotate), with
// glm's own formulas around these functions.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace PortableMath {

float Sin(float x);
float Cos(float x);
// Sin(x) and Cos(x) at once, the same to the bit, with the angle brought into range once.
void SinCos(float x, float& s, float& c);
float Atan(float x);
float Atan2(float y, float x);
float Asin(float x);  // x outside [-1, 1] gives NaN
float Acos(float x);
float Exp2(float x);  // 2^x; Pow(2, x) of the easing curves

// glm::angleAxis: the axis is taken as given (glm does not normalise it either).
glm::quat AngleAxis(float angle, const glm::vec3& axis);
// glm::angle: the rotation angle of a unit quaternion.
float Angle(const glm::quat& q);
// glm::slerp: the short way round, linear where the two are within float epsilon.
glm::quat Slerp(const glm::quat& x, const glm::quat& y, float a);
// glm::rotate(m, angle, axis): m times a rotation about the normalised axis.
glm::mat4 Rotate(const glm::mat4& m, float angle, const glm::vec3& axis);

}  // namespace PortableMath
