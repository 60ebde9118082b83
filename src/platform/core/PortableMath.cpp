#include "platform/core/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Only +, -, *, /, sqrt, floor, fmod and ldexp below: each is exactly rounded (or exact) by IEEE
// on every library. The file is built without contraction into fused multiply-adds (see the
// CMakeLists), so every build performs the same roundings.

namespace PortableMath {
namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in two parts: the first with its low 21 bits zero, so that k * kHalfPiHigh is exact for
// |k| < 2^20.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kTwoPi = 6.28318530717958623200e+00;
constexpr double kLn2 = 6.93147180559945286227e-01;

// sin(r) and cos(r) for |r| <= pi/4: Taylor series to r^19 and r^18, below 1e-18 off.
double SinKernel(double r) {
  const double r2 = r * r;
  // sin r = r - r^3/6 + ... = r - r * r2 * (1/6 - r2/120 + ...)
  const double tail = r2 * (1.0 / 6.0 - r2 * (1.0 / 120.0 - r2 * (1.0 / 5040.0 - r2 * (1.0 / 362880.0 -
                      r2 * (1.0 / 39916800.0 - r2 * (1.0 / 6227020800.0 - r2 * (1.0 / 1307674368000.0 -
                      r2 * (1.0 / 355687428096000.0 - r2 * (1.0 / 121645100408832000.0)))))))));
  return r - r * tail;
}

double CosKernel(double r) {
  const double r2 = r * r;
  const double tail = r2 * (1.0 / 2.0 - r2 * (1.0 / 24.0 - r2 * (1.0 / 720.0 - r2 * (1.0 / 40320.0 -
                      r2 * (1.0 / 3628800.0 - r2 * (1.0 / 479001600.0 - r2 * (1.0 / 87178291200.0 -
                      r2 * (1.0 / 20922789888000.0 - r2 * (1.0 / 6402373705728000.0)))))))));
  return 1.0 - tail;
}

// Reduces x by a whole number k of quarter turns to r in [-pi/4, pi/4]; returns k mod 4.
int Reduce(double x, double& r) {
  if (std::fabs(x) > 5.0e5) x = std::fmod(x, kTwoPi);  // far out: a whole turn of the double 2 pi
  const double k = std::floor(x * kTwoOverPi + 0.5);
  r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
  return int(int64_t(k) & 3);
}

double SinD(double x) {
  double r;
  switch (Reduce(x, r)) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
  }
}

double CosD(double x) {
  double r;
  switch (Reduce(x, r)) {
    case 0: return CosKernel(r);
    case 1: return -SinKernel(r);
    case 2: return -CosKernel(r);
    default: return SinKernel(r);
  }
}

// atan(t) for t >= 0: beyond 1 through pi/2 - atan(1/t), then two halvings of the angle
// (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) bring t below tan(pi/16) ~ 0.2, where the series to
// t^25 is below 1e-18 off.
double AtanPositive(double t) {
  const bool inverted = t > 1.0;
  if (inverted) t = 1.0 / t;
  t = t / (1.0 + std::sqrt(1.0 + t * t));
  t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double t2 = t * t;
  double s = 1.0 / 25.0;
  for (int n = 23; n >= 1; n -= 2) s = 1.0 / n - t2 * s;
  const double a = 4.0 * (t * s);
  return inverted ? kHalfPi - a : a;
}

double AtanD(double t) { return t < 0 ? -AtanPositive(-t) : AtanPositive(t); }

double Atan2D(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
  if (std::isinf(x) || std::isinf(y)) {
    // Only the signs and which of the two is infinite count: stand-ins of 1 and 0 give the angle.
    const bool infX = std::isinf(x), infY = std::isinf(y);
    y = std::copysign(infY ? 1.0 : infX ? 0.0 : std::fabs(y), y);
    x = std::copysign(infX ? 1.0 : infY ? 0.0 : std::fabs(x), x);
  }
  if (x == 0 && y == 0) return std::signbit(x) ? std::copysign(kPi, y) : y;
  if (x == 0) return std::copysign(kHalfPi, y);
  if (y == 0) return std::signbit(x) ? std::copysign(kPi, y) : y;
  // Angle of the smaller over the larger, so the quotient is in [0, 1].
  const double ax = std::fabs(x), ay = std::fabs(y);
  double a = ay <= ax ? AtanPositive(ay / ax) : kHalfPi - AtanPositive(ax / ay);
  if (x < 0) a = kPi - a;
  return std::copysign(a, y);
}

}  // namespace

float Sin(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  return float(SinD(x));
}

float Cos(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  return float(CosD(x));
}

void SinCos(float x, float& s, float& c) {
  if (!std::isfinite(x)) {
    s = c = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  double r;
  const int quarter = Reduce(x, r);
  const double sr = SinKernel(r), cr = CosKernel(r);
  switch (quarter) {
    case 0: s = float(sr), c = float(cr); break;
    case 1: s = float(cr), c = float(-sr); break;
    case 2: s = float(-sr), c = float(-cr); break;
    default: s = float(-cr), c = float(sr); break;
  }
}

float Atan(float x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return float(std::copysign(kHalfPi, double(x)));
  return float(AtanD(x));
}

float Atan2(float y, float x) { return float(Atan2D(y, x)); }

float Asin(float x) {
  if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return float(Atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
  if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return float(Atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float Exp2(float x) {
  if (std::isnan(x)) return x;
  if (x > 128.0f) return std::numeric_limits<float>::infinity();
  if (x < -160.0f) return 0.0f;
  const double n = std::floor(double(x) + 0.5);
  const double y = (double(x) - n) * kLn2;  // |y| <= ln2 / 2: the series to y^17 is below 1e-20 off
  double s = 1.0;
  for (int k = 17; k >= 1; --k) s = 1.0 + s * y / k;
  return float(std::ldexp(s, int(n)));
}

glm::quat AngleAxis(float angle, const glm::vec3& axis) {
  float s, c;
  SinCos(angle * 0.5f, s, c);
  return glm::quat(c, axis * s);
}

float Angle(const glm::quat& q) {
  if (std::fabs(q.w) > 0.877582561890372716130286068203503191f)  // cos(1/2)
    return Asin(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z)) * 2.0f;
  return Acos(q.w) * 2.0f;
}

glm::quat Slerp(const glm::quat& x, const glm::quat& y, float a) {
  glm::quat z = y;
  float cosTheta = glm::dot(x, y);
  if (cosTheta < 0) {
    z = -y;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
    auto mix = [a](float p, float q) { return p * (1.0f - a) + q * a; };
    return glm::quat(mix(x.w, z.w), mix(x.x, z.x), mix(x.y, z.y), mix(x.z, z.z));
  }
  const float angle = Acos(cosTheta);
  return (Sin((1.0f - a) * angle) * x + Sin(a * angle) * z) / Sin(angle);
}

glm::mat4 Rotate(const glm::mat4& m, float angle, const glm::vec3& v) {
  const float c = Cos(angle), s = Sin(angle);
  const glm::vec3 axis = glm::normalize(v);
  const glm::vec3 temp = (1.0f - c) * axis;
  glm::mat3 r;
  r[0][0] = c + temp[0] * axis[0];
  r[0][1] = temp[0] * axis[1] + s * axis[2];
  r[0][2] = temp[0] * axis[2] - s * axis[1];
  r[1][0] = temp[1] * axis[0] - s * axis[2];
  r[1][1] = c + temp[1] * axis[1];
  r[1][2] = temp[1] * axis[2] + s * axis[0];
  r[2][0] = temp[2] * axis[0] + s * axis[1];
  r[2][1] = temp[2] * axis[1] - s * axis[0];
  r[2][2] = c + temp[2] * axis[2];
  glm::mat4 out;
  out[0] = m[0] * r[0][0] + m[1] * r[0][1] + m[2] * r[0][2];
  out[1] = m[0] * r[1][0] + m[1] * r[1][1] + m[2] * r[1][2];
  out[2] = m[0] * r[2][0] + m[1] * r[2][1] + m[2] * r[2][2];
  out[3] = m[3];
  return out;
}

}  // namespace PortableMath
