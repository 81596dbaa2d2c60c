/* Stand-in for the JPEG library in the Windows builds (see png.h for why).

   The plug-in never reads or writes a JPEG image. Here decoding fails at the
   header: jpeg_read_header reports a fatal error through the error manager,
   which the framework's loader turns into an invalid image. Encoding writes
   nothing: jpeg_start_compress marks every line as written, so the
   framework's writer leaves its stream empty. The memory manager hands out
   blocks that jpeg_destroy_* frees.

   The framework includes this file inside a namespace of its own and uses
   it from C++ only. */
#pragma once

#include <stddef.h>
#include <stdlib.h>

#ifndef TRUE
 #define TRUE 1
#endif

typedef unsigned char boolean;
typedef unsigned char JOCTET;
typedef unsigned char JSAMPLE;
typedef JSAMPLE* JSAMPROW;
typedef JSAMPROW* JSAMPARRAY;
typedef unsigned int JDIMENSION;

enum J_COLOR_SPACE { JCS_UNKNOWN, JCS_GRAYSCALE, JCS_RGB };
enum J_DCT_METHOD { JDCT_ISLOW, JDCT_IFAST, JDCT_FLOAT };

#define JPOOL_PERMANENT 0
#define JPOOL_IMAGE 1

struct jpeg_common_struct;
struct jpeg_decompress_struct;
struct jpeg_compress_struct;
typedef struct jpeg_common_struct* j_common_ptr;
typedef struct jpeg_decompress_struct* j_decompress_ptr;
typedef struct jpeg_compress_struct* j_compress_ptr;

struct jpeg_error_mgr
{
    void (*error_exit) (j_common_ptr);
    void (*emit_message) (j_common_ptr, int);
    void (*output_message) (j_common_ptr);
    void (*format_message) (j_common_ptr, char*);
    void (*reset_error_mgr) (j_common_ptr);
};

/* Every block handed out is remembered, so that destroying the structure
   frees them all. */
enum { orvanta_jpeg_max_blocks = 8 };

struct jpeg_memory_mgr
{
    void* (*alloc_small) (j_common_ptr, int, size_t);
    JSAMPARRAY (*alloc_sarray) (j_common_ptr, int, JDIMENSION, JDIMENSION);
    void* blocks[orvanta_jpeg_max_blocks];
    int numBlocks;
};

struct jpeg_source_mgr
{
    const JOCTET* next_input_byte;
    size_t bytes_in_buffer;
    void (*init_source) (j_decompress_ptr);
    boolean (*fill_input_buffer) (j_decompress_ptr);
    void (*skip_input_data) (j_decompress_ptr, long);
    boolean (*resync_to_restart) (j_decompress_ptr, int);
    void (*term_source) (j_decompress_ptr);
};

struct jpeg_destination_mgr
{
    JOCTET* next_output_byte;
    size_t free_in_buffer;
    void (*init_destination) (j_compress_ptr);
    boolean (*empty_output_buffer) (j_compress_ptr);
    void (*term_destination) (j_compress_ptr);
};

/* The fields that the compress and decompress structures share, first. */
#define ORVANTA_JPEG_COMMON_FIELDS \
    struct jpeg_error_mgr* err;    \
    struct jpeg_memory_mgr* mem;   \
    void* client_data

/* The codec and the framework reach both structures through pointers to
   this one; may_alias tells the compiler that such accesses touch them. */
struct __attribute__ ((__may_alias__)) jpeg_common_struct { ORVANTA_JPEG_COMMON_FIELDS; };

struct jpeg_decompress_struct
{
    ORVANTA_JPEG_COMMON_FIELDS;
    struct jpeg_source_mgr* src;
    JDIMENSION output_width, output_height;
    enum J_COLOR_SPACE out_color_space;
};

struct jpeg_compress_struct
{
    ORVANTA_JPEG_COMMON_FIELDS;
    struct jpeg_destination_mgr* dest;
    JDIMENSION image_width, image_height;
    int input_components;
    enum J_COLOR_SPACE in_color_space;
    boolean write_JFIF_header;
    unsigned short X_density, Y_density;
    enum J_DCT_METHOD dct_method;
    boolean optimize_coding;
    JDIMENSION next_scanline;
};

static inline void* orvanta_jpeg_alloc (j_common_ptr info, int, size_t size)
{
    struct jpeg_memory_mgr* mem = info->mem;
    if (mem == 0 || mem->numBlocks >= orvanta_jpeg_max_blocks)
        return 0;
    void* block = calloc (1, size > 0 ? size : 1);
    if (block != 0)
        mem->blocks[mem->numBlocks++] = block;
    return block;
}

static inline JSAMPARRAY orvanta_jpeg_alloc_sarray (j_common_ptr info, int pool, JDIMENSION width, JDIMENSION rows)
{
    JSAMPARRAY rowPointers = (JSAMPARRAY) orvanta_jpeg_alloc (info, pool, rows * sizeof (JSAMPROW));
    JSAMPROW samples = (JSAMPROW) orvanta_jpeg_alloc (info, pool, (size_t) width * rows);
    if (rowPointers == 0 || samples == 0)
        return 0;
    for (JDIMENSION r = 0; r < rows; ++r)
        rowPointers[r] = samples + (size_t) r * width;
    return rowPointers;
}

static inline struct jpeg_memory_mgr* orvanta_jpeg_new_memory (void)
{
    struct jpeg_memory_mgr* mem = (struct jpeg_memory_mgr*) calloc (1, sizeof (struct jpeg_memory_mgr));
    if (mem != 0)
    {
        mem->alloc_small = orvanta_jpeg_alloc;
        mem->alloc_sarray = orvanta_jpeg_alloc_sarray;
    }
    return mem;
}

static inline void orvanta_jpeg_free_memory (struct jpeg_memory_mgr* mem)
{
    if (mem == 0)
        return;
    for (int i = 0; i < mem->numBlocks; ++i)
        free (mem->blocks[i]);
    free (mem);
}

static inline void jpeg_create_decompress (j_decompress_ptr info) { info->mem = orvanta_jpeg_new_memory(); }
static inline void jpeg_create_compress (j_compress_ptr info) { info->mem = orvanta_jpeg_new_memory(); }
static inline void jpeg_destroy_decompress (j_decompress_ptr info) { orvanta_jpeg_free_memory (info->mem); info->mem = 0; }
static inline void jpeg_destroy_compress (j_compress_ptr info) { orvanta_jpeg_free_memory (info->mem); info->mem = 0; }

static inline int jpeg_read_header (j_decompress_ptr info, boolean)
{
    info->err->error_exit ((j_common_ptr) info);
    return 0;
}

static inline boolean jpeg_resync_to_restart (j_decompress_ptr, int) { return 0; }
static inline void jpeg_calc_output_dimensions (j_decompress_ptr) {}
static inline boolean jpeg_start_decompress (j_decompress_ptr) { return 0; }
static inline JDIMENSION jpeg_read_scanlines (j_decompress_ptr, JSAMPARRAY, JDIMENSION) { return 0; }
static inline boolean jpeg_finish_decompress (j_decompress_ptr) { return 0; }

static inline void jpeg_set_defaults (j_compress_ptr) {}
static inline void jpeg_set_quality (j_compress_ptr, int, boolean) {}
static inline void jpeg_start_compress (j_compress_ptr info, boolean) { info->next_scanline = info->image_height; }
static inline JDIMENSION jpeg_write_scanlines (j_compress_ptr, JSAMPARRAY, JDIMENSION) { return 0; }
static inline void jpeg_finish_compress (j_compress_ptr) {}
