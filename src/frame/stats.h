// Float plane statistics: maximum, minimum, both, the position of an extreme, sum
// and mean, for one, three and four channels.
//
// The running values live in four-lane registers, and which lane an element goes
// to decides how a sum rounds and whether a NaN survives: a maximum lane is updated
// as m = (m > v) ? m : v and a minimum lane as m = (m < v) ? m : v (running value
// first), so a NaN new value always replaces the running one. Lanes that receive no
// element in a partial step are fed -FLT_MAX (maximum), +FLT_MAX (minimum) or 0.
#pragma once

#include "frame/base.h"

KVR_IMPL void q4_ownpi_Max_32f_C1R(const float* src, int srcStep, int width, int height, float* max);
KVR_IMPL void q4_ownpi_Min_32f_C1R(const float* src, int srcStep, int width, int height, float* min);
KVR_IMPL void q4_ownpi_Max_32f_C3R(const float* src, int srcStep, int width, int height, float* max);
KVR_IMPL void q4_ownpi_Min_32f_C3R(const float* src, int srcStep, int width, int height, float* min);
KVR_IMPL void q4_ownpi_Max_32f_C4R(const float* src, int srcStep, int width, int height, float* max);
KVR_IMPL void q4_ownpi_Min_32f_C4R(const float* src, int srcStep, int width, int height, float* min);
KVR_IMPL void q4_ownpi_Max_32f_AC4R(const float* src, int srcStep, int width, int height, float* max);
KVR_IMPL void q4_ownpi_Min_32f_AC4R(const float* src, int srcStep, int width, int height, float* min);
KVR_IMPL void q4_ownpi_MinMax_32f_C1R(const float* src, int srcStep, int width, int height, float* min, float* max);
KVR_IMPL void q4_ownpi_MinMax_32f_C3R(const float* src, int srcStep, int width, int height, float* min, float* max);
KVR_IMPL void q4_ownpi_MinMax_32f_C4R(const float* src, int srcStep, int width, int height, float* min, float* max);
KVR_IMPL void q4_ownpi_MinMax_32f_AC4R(const float* src, int srcStep, int width, int height, float* min, float* max);
KVR_IMPL void q4_ownpi_MinIndx_32f_C1R(const float* src, int srcStep, int width, int height, float* min, int* indexX,
                                       int* indexY);
KVR_IMPL void q4_ownpi_MaxIndx_32f_C1R(const float* src, int srcStep, int width, int height, float* max, int* indexX,
                                       int* indexY);
// One row of len pixels.
KVR_IMPL void q4_ownpis_Min_32f_C3(const float* src, int len, float* min);
KVR_IMPL void q4_ownpis_Max_32f_C3(const float* src, int len, float* max);
KVR_IMPL void q4_ownpis_Min_32f_C4(const float* src, int len, float* min);
KVR_IMPL void q4_ownpis_Max_32f_C4(const float* src, int len, float* max);
KVR_IMPL void q4_ownpis_Min_32f_AC4(const float* src, int len, float* min);
KVR_IMPL void q4_ownpis_Max_32f_AC4(const float* src, int len, float* max);
// The first pixel whose channel-0 float equals target, or len; stored and returned.
KVR_IMPL int q4_ownpis_Indx_32f_C3(const float* src, int len, float target, int* index);
KVR_IMPL int q4_ownpis_Indx_32f_C4(const float* src, int len, float target, int* index);
// The first element of the row equal to value, or the end of the row.
KVR_IMPL const float* q4_ownpis_Indx_32f_C1(const float* row, int len, float value);
// Sums: single-precision partial sums per row, added in double precision.
KVR_IMPL void q4_ownpi_Sum_32f_C1R(const float* src, int srcStep, int width, int height, double* sum);
KVR_IMPL void q4_ownpi_Sum_32f_C3R(const float* src, int srcStep, int width, int height, double* sum);
KVR_IMPL void q4_ownpi_Sum_32f_C4R(const float* src, int srcStep, int width, int height, double* sum);
KVR_IMPL void q4_ownpi_Sum_32f_AC4R(const float* src, int srcStep, int width, int height, double* sum);
