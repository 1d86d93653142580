// Test-only reference results from LAPACK, for checking the matrix algorithms
// against an independent implementation. Blocks are row-major as in Quorva.
#pragma once

#include <algorithm>
#include <complex>
#include <vector>

extern "C" {
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
            double* w, double* work, const int* lwork, int* info);
void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda,
            double* wr, double* wi, double* vl, const int* ldvl, double* vr, const int* ldvr,
            double* work, const int* lwork, int* info);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
}

// Eigenvalues of a symmetric matrix, ascending.
inline std::vector<double> ReferenceSymmetricEigenvalues(std::vector<double> a, int n) {
  std::vector<double> w(static_cast<std::size_t>(n));
  int lwork = 10 * n, info = 0;
  std::vector<double> work(static_cast<std::size_t>(lwork));
  dsyev_("N", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, &info);
  return info == 0 ? w : std::vector<double>{};
}

// Eigenvalues of a general matrix (transposed in, as LAPACK is column-major).
inline std::vector<std::complex<double>> ReferenceEigenvalues(const std::vector<double>& a, int n) {
  std::vector<double> t(a.size());
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) t[static_cast<std::size_t>(j * n + i)] = a[static_cast<std::size_t>(i * n + j)];
  std::vector<double> wr(static_cast<std::size_t>(n)), wi(static_cast<std::size_t>(n));
  int lwork = 10 * n, info = 0, one = 1;
  std::vector<double> work(static_cast<std::size_t>(lwork));
  double unused = 0;
  dgeev_("N", "N", &n, t.data(), &n, wr.data(), wi.data(), &unused, &one, &unused, &one,
         work.data(), &lwork, &info);
  std::vector<std::complex<double>> out;
  if (info != 0) return out;
  for (int i = 0; i < n; i++) out.emplace_back(wr[static_cast<std::size_t>(i)], wi[static_cast<std::size_t>(i)]);
  return out;
}

// Determinant by LU with partial pivoting.
inline double ReferenceDeterminant(std::vector<double> a, int n) {
  std::vector<int> ipiv(static_cast<std::size_t>(n));
  int info = 0;
  dgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
  double det = 1;
  for (int i = 0; i < n; i++) {
    det *= a[static_cast<std::size_t>(i * n + i)];
    if (ipiv[static_cast<std::size_t>(i)] != i + 1) det = -det;
  }
  return det;  // the transpose has the same determinant
}
