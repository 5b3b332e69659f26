/*
 * The C interface from a C program, as a program in another language calls
 * it: built as C99 with every warning an error, run natively and, with
 * razodira.dll, under Wine.
 *
 *   capi_test DATA_DIR WORK_DIR
 *
 * DATA_DIR holds the fixtures: selection_texts.txt (UTF-8 with its mark) and
 * renamed_texts.txt, what the C++ library writes after renaming its texts;
 * the same two in code page 932 (selection_texts.cp932.txt ...); and
 * selection_block.txt, a selection with a block. WORK_DIR is an empty folder.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <razodira/razodira_c.h>

static int failures = 0;

#define CHECK(condition)                                                            \
    do {                                                                            \
        if (!(condition)) {                                                         \
            ++failures;                                                             \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
        }                                                                           \
    } while (0)

static const char* data_dir;
static const char* work_dir;

static const char* in_folder(const char* folder, const char* name) {
    static char paths[4][1024];
    static int next = 0;
    char* path = paths[next++ % 4];
    snprintf(path, sizeof paths[0], "%s/%s", folder, name);
    return path;
}

/* The whole of a file; NULL when it cannot be read. */
static char* read_all(const char* path, long* size) {
    FILE* f = fopen(path, "rb");
    char* bytes;
    if (f == NULL) return NULL;
    fseek(f, 0, SEEK_END);
    *size = ftell(f);
    fseek(f, 0, SEEK_SET);
    bytes = malloc((size_t)*size + 1);
    if (bytes != NULL && fread(bytes, 1, (size_t)*size, f) != (size_t)*size) {
        free(bytes);
        bytes = NULL;
    }
    fclose(f);
    return bytes;
}

static int same_bytes(const char* path, const char* expected_path) {
    long size = 0, expected_size = 0;
    char* bytes = read_all(path, &size);
    char* expected = read_all(expected_path, &expected_size);
    int same = bytes != NULL && expected != NULL && size == expected_size && memcmp(bytes, expected, (size_t)size) == 0;
    if (!same) fprintf(stderr, "%s differs from %s\n", path, expected_path);
    free(bytes);
    free(expected);
    return same;
}

/* The core of the tutorial's transform: texts that begin with 旧 begin with 新
 * instead, every element written back, a notice, the file saved. */
static void rename_texts(const char* fixture, const char* expected, const char* name) {
    const char* from = "\xE6\x97\xA7"; /* 旧 */
    const char* to = "\xE6\x96\xB0";   /* 新 */
    const char* file = in_folder(work_dir, name);
    long size = 0;
    char* bytes = read_all(in_folder(data_dir, fixture), &size);
    FILE* copy = fopen(file, "wb");
    razodira_doc* doc;
    int32_t i, changed = 0;
    CHECK(bytes != NULL && copy != NULL);
    if (bytes == NULL || copy == NULL) return;
    fwrite(bytes, 1, (size_t)size, copy);
    fclose(copy);
    free(bytes);

    doc = razodira_load(file);
    CHECK(doc != NULL);
    if (doc == NULL) return;
    CHECK(razodira_text_count(doc) == 4);
    for (i = 0; i < razodira_text_count(doc); ++i) {
        const char* text = razodira_text_string(doc, i);
        char renamed[256];
        CHECK(text != NULL);
        if (text == NULL || strncmp(text, from, strlen(from)) != 0) continue;
        snprintf(renamed, sizeof renamed, "%s%s", to, text + strlen(from));
        CHECK(razodira_text_set_string(doc, i, renamed) == RAZODIRA_OK);
        ++changed;
    }
    CHECK(changed == 3);
    CHECK(strcmp(razodira_text_string(doc, 0), "\xE6\x96\xB0\xE4\xBC\x9A\xE8\xAD\xB0\xE5\xAE\xA4") == 0); /* 新会議室 */
    CHECK(razodira_write_elements(doc) == 0);
    CHECK(razodira_s_comment(doc, "\xE6\x96\x87\xE5\xAD\x97 3 \xE5\x80\x8B\xE3\x82\x92\xE6\x9B\xB8\xE3\x81\x8D"
                                  "\xE6\x8F\x9B\xE3\x81\x88\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F") == RAZODIRA_OK);
    CHECK(razodira_save(doc, file) == RAZODIRA_OK);
    CHECK(same_bytes(file, in_folder(data_dir, expected)));
    razodira_free(doc);
}

static void files_that_fail(void) {
    razodira_doc* doc;
    CHECK(razodira_load(in_folder(work_dir, "no-such-file.txt")) == NULL);
    CHECK(razodira_last_error_code() == RAZODIRA_ERR_MISSING);
    CHECK(strlen(razodira_last_error()) > 0);
    CHECK(razodira_load(work_dir) == NULL); /* a folder is no file */
    CHECK(razodira_last_error_code() == RAZODIRA_ERR_MISSING);
    CHECK(razodira_load(NULL) == NULL && razodira_last_error_code() == RAZODIRA_ERR_ARGUMENT);

    doc = razodira_new();
    CHECK(doc != NULL);
    CHECK(razodira_save(doc, in_folder(work_dir, "no-such-folder/JWC_TEMP.TXT")) == RAZODIRA_ERR_WRITE);
    CHECK(razodira_last_error_code() == RAZODIRA_ERR_WRITE);
    CHECK(strlen(razodira_last_error()) > 0);
    /* An empty buffer writes "hq": the host changes nothing. */
    CHECK(razodira_save(doc, in_folder(work_dir, "empty.txt")) == RAZODIRA_OK);
    CHECK(strcmp(razodira_last_error(), "") == 0);
    razodira_free(doc);
}

static void no_document_no_row(void) {
    razodira_doc* doc = razodira_new();
    int32_t value = 0;
    CHECK(razodira_text_count(NULL) == 0);
    CHECK(razodira_text_string(NULL, 0) == NULL);
    CHECK(razodira_text_string(doc, 0) == NULL && razodira_last_error_code() == RAZODIRA_ERR_ARGUMENT);
    CHECK(razodira_text_string(doc, -1) == NULL);
    CHECK(razodira_text_set_string(doc, 0, "x") == RAZODIRA_ERR_ARGUMENT);
    CHECK(razodira_write_elements(NULL) == -1);
    CHECK(razodira_s_line(NULL, 0, 0, 1, 0) == RAZODIRA_ERR_ARGUMENT);
    CHECK(razodira_rows(doc, RAZODIRA_TABLE_COUNT) == -1);
    CHECK(razodira_field(RAZODIRA_LINES, "no such field") == -1);
    CHECK(razodira_get_int(doc, RAZODIRA_DRAWING, razodira_field(RAZODIRA_DRAWING, "CurLGrp"), 1, &value) ==
          RAZODIRA_ERR_ARGUMENT);
    /* Read-only fields stay as they are; a text field is no number. */
    CHECK(razodira_set_int(doc, RAZODIRA_DRAWING, razodira_field(RAZODIRA_DRAWING, "FileEncoding"), 0, 1) ==
          RAZODIRA_ERR_ARGUMENT);
    CHECK(razodira_get_int(doc, RAZODIRA_DRAWING, razodira_field(RAZODIRA_DRAWING, "FileEncoding"), 0, &value) ==
              RAZODIRA_OK &&
          value == RAZODIRA_NOT_READ);
    CHECK(razodira_set_int(doc, RAZODIRA_DRAWING, razodira_field(RAZODIRA_DRAWING, "CurFont"), 0, 1) ==
          RAZODIRA_ERR_ARGUMENT);
    razodira_free(doc);
    razodira_free(NULL);
}

/* Builders, the element order, fields by name and the skipped positions. */
static void build_and_write(void) {
    razodira_doc* doc = razodira_load(in_folder(data_dir, "selection_block.txt"));
    razodira_attr at = {0, 3, 4, 5, 1, 0, 0}, read;
    int32_t entries, position, yn = 0, no = 0, lay = 0, reason = 0;
    double x1 = 0;
    ptrdiff_t stride = 0;
    const double* column;
    CHECK(doc != NULL);
    if (doc == NULL) return;
    entries = razodira_rows(doc, RAZODIRA_ENTRIES);

    CHECK(razodira_a_line(doc, NULL, 0, 0, 0, 5e-11) == RAZODIRA_NOT_ADDED);
    position = razodira_a_line(doc, &at, 1, 2, 3, 4);
    CHECK(position == entries);
    CHECK(razodira_get_int(doc, RAZODIRA_ENTRIES, razodira_field(RAZODIRA_ENTRIES, "yn"), position, &yn) == 0);
    CHECK(razodira_get_int(doc, RAZODIRA_ENTRIES, razodira_field(RAZODIRA_ENTRIES, "no"), position, &no) == 0);
    CHECK(yn == RAZODIRA_LINES && no == razodira_rows(doc, RAZODIRA_LINES) - 1);
    CHECK(razodira_get_int(doc, RAZODIRA_LINES, razodira_field(RAZODIRA_LINES, "att.Lay"), no, &lay) == 0 && lay == 4);
    CHECK(razodira_get_double(doc, RAZODIRA_LINES, razodira_field(RAZODIRA_LINES, "x1"), no, &x1) == 0 && x1 == 1);
    column = razodira_column(doc, RAZODIRA_LINES, razodira_field(RAZODIRA_LINES, "x1"), &stride);
    CHECK(column != NULL && *(const double*)((const char*)column + stride * no) == 1);
    /* A four-cornered solid with P4 on P1 is the triangle P1 P2 P3. */
    position = razodira_a_solid4(doc, NULL, 0, 0, 1, 0, 1, 1, 0, 0);
    CHECK(razodira_get_int(doc, RAZODIRA_ENTRIES, razodira_field(RAZODIRA_ENTRIES, "yn"), position, &yn) == 0 &&
          yn == RAZODIRA_SOLIDS3);

    /* The attributes of any element by its position, read and set. */
    CHECK(razodira_attr_of(doc, entries, &read) == 0 && read.Lay == 4 && read.Col == 5);
    read.Lay = 9;
    CHECK(razodira_set_attr_of(doc, entries, &read) == 0);
    CHECK(razodira_get_int(doc, RAZODIRA_LINES, razodira_field(RAZODIRA_LINES, "att.Lay"), no, &lay) == 0 && lay == 9);
    CHECK(razodira_attr_of(doc, razodira_rows(doc, RAZODIRA_ENTRIES), &read) == RAZODIRA_ERR_ARGUMENT);

    /* The block cannot go back: one skipped, at its position, and why. */
    CHECK(razodira_write_elements(doc) == 1);
    CHECK(razodira_rows(doc, RAZODIRA_SKIPPED) == 1);
    CHECK(razodira_get_int(doc, RAZODIRA_SKIPPED, 0, 0, &position) == 0 && position == entries - 1);
    CHECK(razodira_get_int(doc, RAZODIRA_SKIPPED, razodira_field(RAZODIRA_SKIPPED, "reason"), 0, &reason) == 0 &&
          reason == RAZODIRA_SKIP_BLOCK);
    CHECK(strncmp(razodira_skip_reason_text(reason, RAZODIRA_ENGLISH), "a block", 7) == 0);
    CHECK(razodira_get_int(doc, RAZODIRA_ENTRIES, razodira_field(RAZODIRA_ENTRIES, "yn"), position, &yn) == 0 &&
          yn == RAZODIRA_BLOCKS);
    CHECK(strcmp(razodira_get_text(doc, RAZODIRA_BLOCKS, razodira_field(RAZODIRA_BLOCKS, "nam"), 0),
                 "\xE7\xAA\x93W1") == 0); /* 窓W1 */
    razodira_free(doc);
}

/* What shows the user something: a picture, a console line. */
static void pictures_and_lines(void) {
    razodira_doc* before = razodira_load(in_folder(data_dir, "selection_texts.txt"));
    razodira_doc* after = razodira_load(in_folder(data_dir, "renamed_texts.txt"));
    const char* svg;
    CHECK(before != NULL && after != NULL);
    if (before == NULL || after == NULL) return;
    svg = razodira_render_svg(before, after, "before.txt", "after.txt", 0);
    CHECK(svg != NULL && strncmp(svg, "<?xml", 5) == 0 && strstr(svg, "</svg>") != NULL);
    CHECK(svg != NULL && strstr(svg, "after.txt") != NULL);
    CHECK(razodira_render_svg(NULL, after, NULL, NULL, 0) == NULL);
    CHECK(razodira_notice("capi_test: a line for the user") == RAZODIRA_OK);
    razodira_free(before);
    razodira_free(after);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: capi_test DATA_DIR WORK_DIR\n");
        return 2;
    }
    data_dir = argv[1];
    work_dir = argv[2];
    CHECK(strcmp(razodira_version(), "") != 0);

    rename_texts("selection_texts.txt", "renamed_texts.txt", "utf8.txt");
    /* A file without a mark is read and written in the ANSI code page. */
    CHECK(razodira_set_ansi_code_page(932) == RAZODIRA_OK);
    rename_texts("selection_texts.cp932.txt", "renamed_texts.cp932.txt", "cp932.txt");
    CHECK(razodira_set_ansi_code_page(0) == RAZODIRA_OK);

    files_that_fail();
    no_document_no_row();
    build_and_write();
    pictures_and_lines();

    if (failures != 0) fprintf(stderr, "%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
