// Coefficients of the geomagnetic main-field model (see u_magvar_coef.cpp).
#pragma once

extern const double U_MAGVAR_c[13][13];
extern const double U_MAGVAR_cd[13][13];
