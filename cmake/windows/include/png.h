/* Stand-in for the PNG library in the Windows builds.

   Debian's framework package is built without the framework's bundled image
   libraries, and Debian ships no MinGW build of the PNG library. The plug-in
   draws with fonts and SVG paths only and never reads or writes a PNG image,
   so here every PNG read or write fails at its first step: creating the
   read or write structure gives null, which the framework's loader turns
   into an invalid image (decoding) or false (encoding). The other functions
   exist only so that the loader compiles; they are never reached.

   The framework includes this file inside a namespace of its own, within
   extern "C". */
#pragma once

#include <stddef.h>

#define PNG_LIBPNG_VER_STRING "stand-in"

#define PNG_COLOR_MASK_PALETTE 1
#define PNG_COLOR_MASK_COLOR 2
#define PNG_COLOR_MASK_ALPHA 4
#define PNG_COLOR_TYPE_GRAY 0
#define PNG_COLOR_TYPE_PALETTE (PNG_COLOR_MASK_COLOR | PNG_COLOR_MASK_PALETTE)
#define PNG_COLOR_TYPE_RGB PNG_COLOR_MASK_COLOR
#define PNG_COLOR_TYPE_RGB_ALPHA (PNG_COLOR_MASK_COLOR | PNG_COLOR_MASK_ALPHA)
#define PNG_COLOR_TYPE_GRAY_ALPHA PNG_COLOR_MASK_ALPHA
#define PNG_INFO_tRNS 0x10
#define PNG_FILLER_AFTER 1
#define PNG_INTERLACE_NONE 0
#define PNG_COMPRESSION_TYPE_BASE 0
#define PNG_FILTER_TYPE_BASE 0

typedef unsigned int png_uint_32;
typedef size_t png_size_t;
typedef unsigned char* png_bytep;
typedef unsigned char** png_bytepp;
typedef const char* png_const_charp;

/* The loader's error handler jumps through error_ptr. */
typedef struct orvanta_png_struct { void* error_ptr; } png_struct;
typedef struct orvanta_png_info { int unused; } png_info;
typedef png_struct* png_structp;
typedef png_info* png_infop;

typedef struct orvanta_png_color_16 { unsigned char index; unsigned short red, green, blue, gray; } png_color_16;
typedef png_color_16* png_color_16p;
typedef struct orvanta_png_color_8 { unsigned char red, green, blue, gray, alpha; } png_color_8;

typedef void (*png_rw_ptr) (png_structp, png_bytep, png_size_t);
typedef void (*png_flush_ptr) (png_structp);
typedef void (*png_error_ptr) (png_structp, png_const_charp);

static inline png_structp png_create_read_struct (png_const_charp, void*, png_error_ptr, png_error_ptr) { return 0; }
static inline png_structp png_create_write_struct (png_const_charp, void*, png_error_ptr, png_error_ptr) { return 0; }
static inline png_infop png_create_info_struct (png_structp) { return 0; }
static inline void png_destroy_read_struct (png_structp*, png_infop*, png_infop*) {}
static inline void png_destroy_write_struct (png_structp*, png_infop*) {}

static inline void* png_get_io_ptr (png_structp) { return 0; }
static inline void png_set_read_fn (png_structp, void*, png_rw_ptr) {}
static inline void png_set_write_fn (png_structp, void*, png_rw_ptr, png_flush_ptr) {}
static inline void png_set_error_fn (png_structp, void*, png_error_ptr, png_error_ptr) {}
static inline void png_read_info (png_structp, png_infop) {}
static inline png_uint_32 png_get_IHDR (png_structp, png_infop, png_uint_32*, png_uint_32*, int*, int*, int*, int*, int*) { return 0; }
static inline png_uint_32 png_get_valid (png_structp, png_infop, png_uint_32) { return 0; }
static inline png_uint_32 png_get_tRNS (png_structp, png_infop, png_bytep*, int*, png_color_16p*) { return 0; }
static inline void png_set_strip_16 (png_structp) {}
static inline void png_set_expand (png_structp) {}
static inline void png_set_gray_to_rgb (png_structp) {}
static inline void png_set_add_alpha (png_structp, png_uint_32, int) {}
static inline void png_read_image (png_structp, png_bytepp) {}
static inline void png_read_end (png_structp, png_infop) {}
static inline void png_set_IHDR (png_structp, png_infop, png_uint_32, png_uint_32, int, int, int, int, int) {}
static inline void png_set_sBIT (png_structp, png_infop, png_color_8*) {}
static inline void png_write_info (png_structp, png_infop) {}
static inline void png_set_shift (png_structp, png_color_8*) {}
static inline void png_set_packing (png_structp) {}
static inline void png_write_rows (png_structp, png_bytepp, png_uint_32) {}
static inline void png_write_end (png_structp, png_infop) {}
