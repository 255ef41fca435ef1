/* A test-only reader of Paradox tables over pxlib's C API: prints a table as
   the filter tests compare it. Line 1: "count", the header's record count,
   "version" and the file version; line 2: the field names; line 3: the field
   types (A and the size, D, S, $, N, or T and the number); then one line per
   record. Values are tab-separated, dates as YYYY-MM-DD, numbers as %.17g,
   alphanumeric values as their bytes with tab, line feed, carriage return and
   backslash written \t, \n, \r and \\; an empty value is empty.
   Exit code 0, 1 when pxlib cannot open or read the table, 2 for a usage
   error, 3 when the program was built without pxlib. */

#include <stdio.h>
#include <stdlib.h>

#ifdef ZV_HAVE_PXLIB
#include <paradox.h>

static void PrintEscaped(const char* text, int length) {
    for (int i = 0; i < length && text[i] != '\0'; ++i) {
        switch (text[i]) {
        case '\t':
            fputs("\\t", stdout);
            break;
        case '\n':
            fputs("\\n", stdout);
            break;
        case '\r':
            fputs("\\r", stdout);
            break;
        case '\\':
            fputs("\\\\", stdout);
            break;
        default:
            putchar(text[i]);
            break;
        }
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: pxlib_dump TABLE.DB\n", stderr);
        return 2;
    }
    pxdoc_t* doc = PX_new();
    if (doc == NULL || PX_open_file(doc, argv[1]) < 0) {
        fprintf(stderr, "pxlib_dump: pxlib cannot open %s\n", argv[1]);
        return 1;
    }
    const int fields = PX_get_num_fields(doc);
    const int records = PX_get_num_records(doc);
    pxfield_t* field = PX_get_fields(doc);
    printf("count\t%d\tversion\t%d\n", records, doc->px_head->px_fileversion);
    for (int f = 0; f < fields; ++f)
        printf("%s%s", f == 0 ? "" : "\t", field[f].px_fname);
    putchar('\n');
    for (int f = 0; f < fields; ++f) {
        const char* sep = f == 0 ? "" : "\t";
        switch (field[f].px_ftype) {
        case pxfAlpha:
            printf("%sA%d", sep, field[f].px_flen);
            break;
        case pxfDate:
            printf("%sD", sep);
            break;
        case pxfShort:
            printf("%sS", sep);
            break;
        case pxfCurrency:
            printf("%s$", sep);
            break;
        case pxfNumber:
            printf("%sN", sep);
            break;
        default:
            printf("%sT%d", sep, field[f].px_ftype);
            break;
        }
    }
    putchar('\n');
    char* data = malloc((size_t)PX_get_recordsize(doc));
    int status = 0;
    for (int r = 0; r < records && data != NULL; ++r) {
        if (PX_get_record(doc, r, data) == NULL) {
            fprintf(stderr, "pxlib_dump: pxlib cannot read record %d\n", r + 1);
            status = 1;
            break;
        }
        int offset = 0;
        for (int f = 0; f < fields; ++f) {
            if (f > 0)
                putchar('\t');
            char* at = data + offset;
            const int length = field[f].px_flen;
            switch (field[f].px_ftype) {
            case pxfAlpha: {
                char* value = NULL;
                if (PX_get_data_alpha(doc, at, length, &value) > 0 && value != NULL) {
                    PrintEscaped(value, length);
                    doc->free(doc, value);
                }
                break;
            }
            case pxfDate: {
                long value = 0;
                if (PX_get_data_long(doc, at, length, &value) > 0) {
                    int year = 0, month = 0, day = 0;
                    PX_SdnToGregorian(value + 1721425, &year, &month, &day);
                    printf("%04d-%02d-%02d", year, month, day);
                }
                break;
            }
            case pxfShort: {
                short value = 0;
                if (PX_get_data_short(doc, at, length, &value) > 0)
                    printf("%d", value);
                break;
            }
            case pxfCurrency:
            case pxfNumber: {
                double value = 0;
                if (PX_get_data_double(doc, at, length, &value) > 0)
                    printf("%.17g", value);
                break;
            }
            default:
                break;
            }
            offset += length;
        }
        putchar('\n');
    }
    free(data);
    PX_close(doc);
    PX_delete(doc);
    return status;
}

#else

int main(void) {
    fputs("pxlib_dump: built without pxlib (Debian pxlib-dev); scripts/install-deps installs "
          "it\n",
          stderr);
    return 3;
}

#endif
