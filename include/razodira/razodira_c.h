/*
 * razodira_c.h: the RazOdira exchange library for any language that calls C.
 *
 * A document (razodira_doc) holds what the host wrote into the exchange file
 * JWC_TEMP.TXT, every record in typed tables, and the commands collected to
 * be written back into it. Text crosses this interface as UTF-8; numbers are
 * int32_t and double. No C++ exception crosses it: a function that can fail
 * says so by its result, and razodira_last_error() then says why.
 *
 *   razodira_doc* doc = razodira_load("JWC_TEMP.TXT");
 *   if (doc == NULL) { fprintf(stderr, "%s\n", razodira_last_error()); return 1; }
 *   for (int32_t i = 0; i < razodira_text_count(doc); ++i)
 *       printf("%s\n", razodira_text_string(doc, i));
 *   razodira_text_set_string(doc, 0, "new text");
 *   if (razodira_write_elements(doc) == 0) razodira_save(doc, "JWC_TEMP.TXT");
 *   razodira_free(doc);
 *
 * The names after razodira_ are those of the C++ library in lower case with
 * words apart: razodira_s_lgrp is TJGdata::S_LGrp, razodira_a_solid_c is
 * A_SolidC. The tables and fields keep the C++ names: the field "x1" of the
 * table RAZODIRA_LINES is TJwwEntLine::x1, "att.Lay" its layer.
 *
 * Plain C99; a document is used from one thread at a time.
 */
#ifndef RAZODIRA_C_H
#define RAZODIRA_C_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(RAZODIRA_C_BUILDING)
#define RAZODIRA_API __declspec(dllexport)
#else
#define RAZODIRA_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define RAZODIRA_API __attribute__((visibility("default")))
#else
#define RAZODIRA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Results and errors ------------------------------------------------ */

/* What a function returning int reports. */
enum razodira_status {
    RAZODIRA_OK = 0,
    RAZODIRA_ERR_ARGUMENT = 1,  /* no document, a row or field that is not there, a read-only field */
    RAZODIRA_ERR_MEMORY = 2,    /* out of memory; the document is as it was or its table partly grown */
    RAZODIRA_ERR_MISSING = 3,   /* no file of that name (or a folder) */
    RAZODIRA_ERR_READ = 4,      /* the file is there but could not be read whole */
    RAZODIRA_ERR_WRITE = 5,     /* the file could not be written; nothing half-written is left */
    RAZODIRA_ERR_READ_ONLY = 6, /* the file is marked read-only and was kept as it was */
    RAZODIRA_ERR_INTERNAL = 7,  /* a fault of the library */
    RAZODIRA_STOPPED = 8        /* not an error: the user held Escape and the bulk writer stopped */
};

/* Why the last call on this thread failed, in words (the system's reason for
 * a file: "Permission denied"), and its status. A call that fails sets both;
 * razodira_load and razodira_save set them on success too (to "" and
 * RAZODIRA_OK). Valid until the next call on this thread. */
RAZODIRA_API const char* razodira_last_error(void);
RAZODIRA_API int razodira_last_error_code(void);
/* After razodira_save failed in the rarest way (the file's name left holding
 * no file): the path of the complete copy kept beside it; "" otherwise. */
RAZODIRA_API const char* razodira_last_stranded_copy(void);

/* The library's version, "1.2.0". */
RAZODIRA_API const char* razodira_version(void);

/* ---- Documents ------------------------------------------------------------ */

typedef struct razodira_doc razodira_doc;

/* A document holding the exchange file path_utf8, read whole (UTF-8 after its
 * mark, UTF-16 after its mark, else the ANSI code page). NULL when the file
 * is missing (RAZODIRA_ERR_MISSING) or cannot be read (RAZODIRA_ERR_READ),
 * with the reason in razodira_last_error(). */
RAZODIRA_API razodira_doc* razodira_load(const char* path_utf8);
/* A document with the initial values and no element (DataInit); NULL only
 * when out of memory. */
RAZODIRA_API razodira_doc* razodira_new(void);
/* Frees the document; NULL is nothing. */
RAZODIRA_API void razodira_free(razodira_doc* doc);
/* DataInit: every field back to its initial value, every table emptied. */
RAZODIRA_API int razodira_data_init(razodira_doc* doc);
/* SaveTempFile: the command buffer written as the file path_utf8 (an empty
 * buffer writes "hq"), in UTF-8 with its mark when the file was read so,
 * else in the ANSI code page. 0 when written; else RAZODIRA_ERR_WRITE or
 * RAZODIRA_ERR_READ_ONLY with the reason, and no half-written file left: a
 * file as the host wrote it (beginning with "hq") is kept, so that the host
 * carries out nothing. */
RAZODIRA_API int razodira_save(razodira_doc* doc, const char* path_utf8);

/* The ANSI code page in which files without a byte-order mark are read and
 * written: on Windows the system's, elsewhere the locale's (932 Shift-JIS,
 * 1252, 65001 UTF-8). razodira_set_ansi_code_page sets another for the whole
 * process (0: the system's again); RAZODIRA_ERR_ARGUMENT when the system
 * cannot convert in that code page. */
RAZODIRA_API int32_t razodira_ansi_code_page(void);
RAZODIRA_API int razodira_set_ansi_code_page(int32_t code_page);

/* ---- The fixed core: texts, writing back ------------------------------------ */

/* The number of texts (EntTextN); 0 without a document. */
RAZODIRA_API int32_t razodira_text_count(const razodira_doc* doc);
/* Text i (TJwwEntText::st) as UTF-8; NULL when there is no text i. Valid
 * until the next change of the document or the next text read from it. */
RAZODIRA_API const char* razodira_text_string(const razodira_doc* doc, int32_t i);
/* Sets text i to utf8; 0, or RAZODIRA_ERR_ARGUMENT when there is no text i. */
RAZODIRA_API int razodira_text_set_string(razodira_doc* doc, int32_t i, const char* utf8);
/* Every element written back as commands, each with its own attributes:
 * S_Init, then S_EntAllp(-1, ... -1). The number of elements that could not
 * be written (their positions are the rows of RAZODIRA_SKIPPED); -1 on a
 * failure. After a stop by Escape every element counts as skipped. */
RAZODIRA_API int32_t razodira_write_elements(razodira_doc* doc);

/* ---- Tables and fields ------------------------------------------------------ */

/* The tables of a document. The element tables are numbered by element kind
 * (the yn of an entry). Every table has rows 0 to razodira_rows() - 1. */
enum razodira_table {
    RAZODIRA_DRAWING = 0,      /* one row: the drawing's settings and current values (MojiCode, CurLGrp ...) */
    RAZODIRA_LINES = 1,        /* EntLine: TJwwEntLine */
    RAZODIRA_CIRCLES = 2,      /* EntCirc: TJwwEntCircle */
    RAZODIRA_ARCS = 3,         /* EntArc: TJwwEntArc */
    RAZODIRA_TEXTS = 4,        /* EntText: TJwwEntText */
    RAZODIRA_POINTS = 5,       /* EntPnt: TJwwEntPnt */
    RAZODIRA_MARKS = 6,        /* EntMark: TJwwEntMark */
    RAZODIRA_DIMS = 7,         /* EntDim: TJwwEntDim ("lin.x1", "txt.st" ...) */
    RAZODIRA_BLOCKS = 8,       /* EntBlk: TJwwEntBlk */
    RAZODIRA_SOLIDS2 = 9,      /* EntSld2: TJwwEntSld2 */
    RAZODIRA_SOLIDS3 = 10,     /* EntSld3: TJwwEntSld3 */
    RAZODIRA_SOLIDS4 = 11,     /* EntSld4: TJwwEntSld4 */
    RAZODIRA_SOLIDS_C = 12,    /* EntSldC: TJwwEntSldC ("sc") */
    RAZODIRA_SOLIDS_E = 13,    /* EntSldE: TJwwEntSldC ("se") */
    RAZODIRA_SOLIDS_O = 14,    /* EntSldO: TJwwEntSldD ("so") */
    RAZODIRA_SOLIDS_G = 15,    /* EntSldG: TJwwEntSldD ("sg") */
    RAZODIRA_ENTRIES = 16,     /* EntNo, every element in file order: "yn" its kind, "no" its row; read-only */
    RAZODIRA_TEXT_KINDS = 17,  /* Mojisyu, rows 0 to 10 (0 unused): "mw", "mh", "md", "col" */
    RAZODIRA_LAYER_GROUPS = 18, /* 16 rows: "LGrpScale", "LGrpStat", "LGrpName" */
    RAZODIRA_LAYERS = 19,      /* 256 rows, layer l of group g in row g * 16 + l: "LayStat", "LayName" */
    RAZODIRA_RGB = 20,         /* RGB: "RGB" */
    RAZODIRA_INDICATED_POINTS = 21, /* IPoints, row n point n: "flg", "x", "y", "sta" */
    RAZODIRA_SKIPPED = 22,     /* EntSkipped, EntSkippedReason: "position" in file order, "reason"; read-only */
    RAZODIRA_COMMANDS = 23,    /* the command buffer t_Mem: "line"; read-only */
    RAZODIRA_PLINE_SEGMENTS = 24 /* t_PLine: "x1", "y1", "x2", "y2" */
};
#define RAZODIRA_TABLE_COUNT 25

/* FileEncoding, a read-only field of RAZODIRA_DRAWING: how the file was read. */
enum razodira_encoding {
    RAZODIRA_NOT_READ = -1,  /* no file was read */
    RAZODIRA_ANSI = 0,       /* no byte-order mark: the ANSI code page */
    RAZODIRA_UTF8_BOM = 1,   /* EF BB BF */
    RAZODIRA_UTF16_LE = 2,   /* FF FE */
    RAZODIRA_UTF16_BE = 3    /* FE FF */
};

/* The type of a field's values. */
enum razodira_type {
    RAZODIRA_INT32 = 1,  /* int32_t */
    RAZODIRA_DOUBLE = 2, /* double */
    RAZODIRA_TEXT = 3,   /* UTF-8 text */
    RAZODIRA_BOOL = 4    /* read and set as int32_t: 0 false, anything else true */
};

/* The number of rows of a table; -1 without a document or for no table. */
RAZODIRA_API int32_t razodira_rows(const razodira_doc* doc, int32_t table);
/* A field of a table by its C++ name ("x1", "att.Lay", "txt.st", "CurLGrp"):
 * its number, 0 to razodira_field_count() - 1, or -1 when the table has no
 * such field. The fields of a table are the same in every document. */
RAZODIRA_API int32_t razodira_field(int32_t table, const char* name);
RAZODIRA_API int32_t razodira_field_count(int32_t table);
/* Field f's name, type (0 for no field) and whether it may be set (1) or is
 * read-only (0). */
RAZODIRA_API const char* razodira_field_name(int32_t table, int32_t field);
RAZODIRA_API int32_t razodira_field_type(int32_t table, int32_t field);
RAZODIRA_API int razodira_field_writable(int32_t table, int32_t field);

/* A value of a row; 0, or RAZODIRA_ERR_ARGUMENT when the row or the field is
 * not there or is of another type (BOOL reads and sets as INT32). */
RAZODIRA_API int razodira_get_int(const razodira_doc* doc, int32_t table, int32_t field, int32_t row, int32_t* out);
RAZODIRA_API int razodira_get_double(const razodira_doc* doc, int32_t table, int32_t field, int32_t row,
                                     double* out);
RAZODIRA_API int razodira_set_int(razodira_doc* doc, int32_t table, int32_t field, int32_t row, int32_t value);
RAZODIRA_API int razodira_set_double(razodira_doc* doc, int32_t table, int32_t field, int32_t row, double value);
/* A text of a row as UTF-8 (a lone surrogate, which only a broken UTF-16 file
 * gives, in its own three-byte form, so that it comes back unchanged); NULL
 * when the row or the field is not there. Valid until the next change of the
 * document or the next text read from it. */
RAZODIRA_API const char* razodira_get_text(const razodira_doc* doc, int32_t table, int32_t field, int32_t row);
RAZODIRA_API int razodira_set_text(razodira_doc* doc, int32_t table, int32_t field, int32_t row, const char* utf8);
/* Where the values of an INT32 or DOUBLE field lie in the document's memory,
 * for reading and setting many at once: the address of row 0's value, the
 * value of row r lying *stride * r bytes after it. NULL for a table without
 * rows and for other fields. Valid until the table grows or is emptied (a
 * builder, razodira_data_init, a command for RAZODIRA_SKIPPED, RAZODIRA_COMMANDS
 * and RAZODIRA_PLINE_SEGMENTS) or the document is freed; a read-only field's
 * values must not be changed. */
RAZODIRA_API void* razodira_column(razodira_doc* doc, int32_t table, int32_t field, ptrdiff_t* stride);

/* ---- Command buffer and layer selection (TJGdata::S_Init ...) ------------------
 * Each returns 0, or RAZODIRA_ERR_ARGUMENT without a document,
 * RAZODIRA_ERR_MEMORY when out of memory. */
RAZODIRA_API int razodira_s_init(razodira_doc* doc);
RAZODIRA_API int razodira_send_mem(razodira_doc* doc, const char* line_utf8);
RAZODIRA_API int razodira_s_comment(razodira_doc* doc, const char* text_utf8);
RAZODIRA_API int razodira_stop_razodira(razodira_doc* doc);
RAZODIRA_API int razodira_s_lgrp(razodira_doc* doc, int32_t lgrp);
RAZODIRA_API int razodira_s_lay(razodira_doc* doc, int32_t lay);

/* ---- Attribute commands ------------------------------------------------------ */
RAZODIRA_API int razodira_s_col(razodira_doc* doc, int32_t col, int32_t mode);
RAZODIRA_API int razodira_s_ltp(razodira_doc* doc, int32_t ltp, int32_t mode);
RAZODIRA_API int razodira_s_wid(razodira_doc* doc, int32_t wid);
RAZODIRA_API int razodira_s_mjs(razodira_doc* doc, int32_t mjs, double mw, double mh, double md, int32_t col,
                                int32_t mode);
RAZODIRA_API int razodira_s_mbs(razodira_doc* doc, int32_t mbs);
RAZODIRA_API int razodira_s_font(razodira_doc* doc, const char* fnt_utf8);
RAZODIRA_API int razodira_s_pcol(razodira_doc* doc, int32_t col, int32_t mode);
RAZODIRA_API int razodira_s_scol(razodira_doc* doc, int32_t col);
RAZODIRA_API int razodira_s_scol_rgb(razodira_doc* doc, int32_t r, int32_t g, int32_t b);
/* S_Attr(att), and S_Attr(at1, ... at5) with non-zero for set. */
RAZODIRA_API int razodira_s_attr(razodira_doc* doc, int32_t att);
RAZODIRA_API int razodira_s_attr5(razodira_doc* doc, int32_t at1, int32_t at2, int32_t at3, int32_t at4,
                                  int32_t at5);
RAZODIRA_API int razodira_s_area(razodira_doc* doc);
/* ConvCol, ConvLtp: the host's number of a colour or line type given in the
 * gapless numbering; 0 without a document. */
RAZODIRA_API int32_t razodira_conv_col(const razodira_doc* doc, int32_t col);
RAZODIRA_API int32_t razodira_conv_ltp(const razodira_doc* doc, int32_t ltp);

/* ---- Drawing commands ----------------------------------------------------------- */
RAZODIRA_API int razodira_s_line(razodira_doc* doc, double x1, double y1, double x2, double y2);
RAZODIRA_API int razodira_s_pline_start(razodira_doc* doc);
RAZODIRA_API int razodira_s_pline_end(razodira_doc* doc);
RAZODIRA_API int razodira_s_pline_set(razodira_doc* doc, double px1, double py1, double px2, double py2);
RAZODIRA_API int razodira_s_pline(razodira_doc* doc);
RAZODIRA_API int razodira_s_pline_reset(razodira_doc* doc);
RAZODIRA_API int razodira_s_ten(razodira_doc* doc, double x, double y);
RAZODIRA_API int razodira_s_mark(razodira_doc* doc, double x, double y, double bai, double ang, int32_t cod);
RAZODIRA_API int razodira_s_circle(razodira_doc* doc, double x, double y, double r);
RAZODIRA_API int razodira_s_arc(razodira_doc* doc, double x, double y, double r, double sa, double ea, double h,
                                double ka);
RAZODIRA_API int razodira_s_text(razodira_doc* doc, int32_t no, double x1, double y1, double x2, double y2,
                                 const char* m_utf8);
RAZODIRA_API int razodira_s_dim(razodira_doc* doc, double lx1, double ly1, double lx2, double ly2, double tx1,
                                double ty1, double tx2, double ty2, const char* m_utf8);
RAZODIRA_API int razodira_s_solid2(razodira_doc* doc, double x1, double y1, double x2, double y2);
RAZODIRA_API int razodira_s_solid3(razodira_doc* doc, double x1, double y1, double x2, double y2, double x3,
                                   double y3);
RAZODIRA_API int razodira_s_solid4(razodira_doc* doc, double x1, double y1, double x2, double y2, double x3,
                                   double y3, double x4, double y4);
RAZODIRA_API int razodira_s_solid_c(razodira_doc* doc, double x, double y, double r, double h, double ka, double sa,
                                    double da, int32_t cod);
RAZODIRA_API int razodira_s_solid_d(razodira_doc* doc, double x, double y, double r, double h, double ka, double sa,
                                    double da, int32_t cod);
RAZODIRA_API int razodira_s_solid_o(razodira_doc* doc, double x, double y, double r, double h, double ka, double sa,
                                    double da, double ri);
RAZODIRA_API int razodira_s_solid_g(razodira_doc* doc, double x, double y, double r, double h, double ka, double sa,
                                    double da, double ri);

/* ---- Stored elements --------------------------------------------------------------
 * S_EntAll, S_EntAllp with the eight overrides (-1 keeps each element's own
 * value): 0, or RAZODIRA_STOPPED when the user stopped them with Escape. The
 * elements not written are the rows of RAZODIRA_SKIPPED. */
RAZODIRA_API int razodira_s_ent_all(razodira_doc* doc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                    int32_t a6, int32_t a7, int32_t a8);
RAZODIRA_API int razodira_s_ent_allp(razodira_doc* doc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                     int32_t a6, int32_t a7, int32_t a8);

/* Why an element was left out: the "reason" of a row of RAZODIRA_SKIPPED
 * (TSkipReason). */
enum razodira_skip_reason {
    RAZODIRA_SKIP_BLOCK = 1,                  /* the host has no command that draws a block */
    RAZODIRA_SKIP_DEGENERATE_GEOMETRY = 2,    /* no length, a radius, flatness or factor of none, coinciding corners */
    RAZODIRA_SKIP_BLANK_TEXT = 3,             /* a text of blanks only */
    RAZODIRA_SKIP_TEXT_WITHOUT_DIRECTION = 4, /* a text whose x2 and y2 are both 0 */
    RAZODIRA_SKIP_INVALID_CODE = 5,           /* a circular solid with a code the host does not take */
    RAZODIRA_SKIP_NO_RECORD = 6,              /* an entry that names no record */
    RAZODIRA_SKIP_STOPPED_BY_ESCAPE = 7       /* the user held Escape: no element was written */
};
/* The languages of razodira_skip_reason_text. */
enum razodira_language { RAZODIRA_JAPANESE = 0, RAZODIRA_ENGLISH = 1 };
/* SkipReasonText: a reason in a few words for a notice or a console; valid
 * until the next call on this thread. */
RAZODIRA_API const char* razodira_skip_reason_text(int32_t reason, int32_t language);

/* ---- Element builders -------------------------------------------------------------- */

/* The seven attributes of an element (TJwwEntAttr). */
typedef struct razodira_attr {
    int32_t IPNo, LGrp, Lay, Col, Ltp, Wid, Attr;
} razodira_attr;

/* AttrOf: the attributes of the element at a position in file order,
 * whatever its kind (of a dimension its own), read or set. 0, or
 * RAZODIRA_ERR_ARGUMENT when the position names no element. */
RAZODIRA_API int razodira_attr_of(const razodira_doc* doc, int32_t position, razodira_attr* out);
RAZODIRA_API int razodira_set_attr_of(razodira_doc* doc, int32_t position, const razodira_attr* at);

/* The working attributes that the next element built takes. */
RAZODIRA_API int razodira_a_lgrp(razodira_doc* doc, int32_t lgrp);
RAZODIRA_API int razodira_a_lay(razodira_doc* doc, int32_t lay);
RAZODIRA_API int razodira_a_col(razodira_doc* doc, int32_t col, int32_t mode);
RAZODIRA_API int razodira_a_ltp(razodira_doc* doc, int32_t ltp, int32_t mode);
RAZODIRA_API int razodira_a_wid(razodira_doc* doc, int32_t wid);
RAZODIRA_API int razodira_a_mjs(razodira_doc* doc, int32_t mjs, double mw, double mh, double md, int32_t col,
                                int32_t mode);
RAZODIRA_API int razodira_a_mbs(razodira_doc* doc, int32_t mbs);
RAZODIRA_API int razodira_a_font(razodira_doc* doc, const char* fnt_utf8);
RAZODIRA_API int razodira_a_pcol(razodira_doc* doc, int32_t col, int32_t mode);
RAZODIRA_API int razodira_a_scol(razodira_doc* doc, int32_t col);
RAZODIRA_API int razodira_a_scol_rgb(razodira_doc* doc, int32_t r, int32_t g, int32_t b);
RAZODIRA_API int razodira_a_attr(razodira_doc* doc, int32_t att);

/* Each adds one element, with the working attributes, or with *at when at is
 * not NULL (the explicit-attribute form), and returns its position in file
 * order (its row of RAZODIRA_ENTRIES); RAZODIRA_NOT_ADDED when its geometry
 * is degenerate and nothing was added; RAZODIRA_FAILED on a failure. */
#define RAZODIRA_NOT_ADDED (-1)
#define RAZODIRA_FAILED (-2)
RAZODIRA_API int32_t razodira_a_line(razodira_doc* doc, const razodira_attr* at, double ax1, double ay1, double ax2,
                                     double ay2);
RAZODIRA_API int32_t razodira_a_ten(razodira_doc* doc, const razodira_attr* at, double ax, double ay);
RAZODIRA_API int32_t razodira_a_mark(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double abai,
                                     double aang, int32_t acod);
RAZODIRA_API int32_t razodira_a_circle(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar);
RAZODIRA_API int32_t razodira_a_arc(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar,
                                    double asa, double aea, double ah, double aka);
RAZODIRA_API int32_t razodira_a_text(razodira_doc* doc, const razodira_attr* at, int32_t ano, double ax1, double ay1,
                                     double ax2, double ay2, const char* am_utf8);
RAZODIRA_API int32_t razodira_a_dim(razodira_doc* doc, const razodira_attr* at, double lx1, double ly1, double lx2,
                                    double ly2, double tx1, double ty1, double tx2, double ty2, const char* m_utf8);
RAZODIRA_API int32_t razodira_a_solid2(razodira_doc* doc, const razodira_attr* at, double ax1, double ay1,
                                       double ax2, double ay2);
RAZODIRA_API int32_t razodira_a_solid3(razodira_doc* doc, const razodira_attr* at, double ax1, double ay1,
                                       double ax2, double ay2, double ax3, double ay3);
RAZODIRA_API int32_t razodira_a_solid4(razodira_doc* doc, const razodira_attr* at, double ax1, double ay1,
                                       double ax2, double ay2, double ax3, double ay3, double ax4, double ay4);
RAZODIRA_API int32_t razodira_a_solid_c(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar,
                                        double ah, double aka, double asa, double ada, int32_t acod);
RAZODIRA_API int32_t razodira_a_solid_d(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar,
                                        double ah, double aka, double asa, double ada, int32_t acod);
RAZODIRA_API int32_t razodira_a_solid_o(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar,
                                        double ah, double aka, double asa, double ada, double ari);
RAZODIRA_API int32_t razodira_a_solid_g(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar,
                                        double ah, double aka, double asa, double ada, double ari);

/* ---- Showing the user ------------------------------------------------------------------ */

/* razodira::RenderSvg: a picture of the document as the host would draw it,
 * SVG as UTF-8 text. With `after` (the same host's file as a transform wrote
 * it back; NULL for none) it tells kept, removed and new elements apart.
 * The names go into the legend (NULL or "" for none); width in pixels (0:
 * 1200). NULL on a failure. Valid until the next change of `before` or the
 * next text read from it. */
RAZODIRA_API const char* razodira_render_svg(const razodira_doc* before, const razodira_doc* after,
                                             const char* name_utf8, const char* after_name_utf8, int32_t width);
/* razodira::Notice: a line for the user on the console (standard error), in
 * characters the console shows. 0, or RAZODIRA_ERR_WRITE when it could not
 * be written. The console closes with the program: a message the user must
 * read afterwards goes into the exchange file (razodira_s_comment). */
RAZODIRA_API int razodira_notice(const char* text_utf8);

/* GetColorDisp: the screen colour (red + 256 * green + 65536 * blue) of a host
 * colour number; 0 for numbers it does not know. */
RAZODIRA_API int32_t razodira_get_color_disp(int32_t col);

#ifdef __cplusplus
}
#endif

#endif /* RAZODIRA_C_H */
